#pragma once
// A serialised reference to an asset by resource path, loaded when the field is read.
#include <memory>
#include <string>

namespace engine {

template <typename T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}

  const std::string& path() const { return path_; }
  T* get() const { return asset_.get(); }
  const std::shared_ptr<T>& shared() const { return asset_; }
  T* operator->() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

 private:
  std::string path_;
  std::shared_ptr<T> asset_;
};

}  // namespace engine
