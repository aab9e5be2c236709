#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Something loaded from the assets folder by resource path ("Scenes/Boot", "Text/FName").
class Asset {
 public:
  virtual ~Asset() = default;
  // The resource path it was loaded by.
  const std::string& path() const { return path_; }
  // The file it came from, for messages.
  const std::string& file() const { return file_; }

 protected:
  friend class AssetStore;
  std::string path_;
  std::string file_;
};

// A file that is missing or cannot be read as the asset it should be. The message names the
// file and, where there is one, the object path and field.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
