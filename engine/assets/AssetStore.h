#pragma once
// Loads assets by resource path from the assets folder and keeps them for the process.
//
// An asset type T provides:
//   static std::vector<std::string> Extensions();          // tried in order: ".json", ...
//   static std::shared_ptr<T> LoadAsset(AssetStore&, const std::string& file);
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/log/Log.h"

namespace engine {

class AssetStore {
 public:
  explicit AssetStore(std::string root);

  const std::string& root() const { return root_; }

  // The file for a resource path with the first extension that exists. Paths that leave the
  // assets folder ("..", absolute paths) are refused.
  std::optional<std::string> ResolveFile(const std::string& resourcePath,
                                         const std::vector<std::string>& extensions) const;
  static bool IsSafeResourcePath(const std::string& resourcePath);
  // The whole file as bytes; throws AssetError when it cannot be read.
  static std::string ReadFile(const std::string& file);
  // The same for a file named from outside (the command line): only a plain file (not a pipe,
  // a device or a folder, which could block or never end) of at most `maxBytes`; AssetError
  // saying which it was otherwise.
  static std::string ReadPlainFile(const std::string& file, std::size_t maxBytes);

  // The asset, or null with a warning when there is no such file. A file that exists but is
  // broken throws AssetError.
  template <typename T>
  std::shared_ptr<T> Load(const std::string& resourcePath) {
    return LoadImpl<T>(resourcePath, false);
  }
  // The asset; throws AssetError when there is none.
  template <typename T>
  std::shared_ptr<T> Require(const std::string& resourcePath) {
    return LoadImpl<T>(resourcePath, true);
  }
  // Forgets every cached asset (for tools that edit files while running).
  void Clear() { cache_.clear(); }

 private:
  template <typename T>
  std::shared_ptr<T> LoadImpl(const std::string& resourcePath, bool required) {
    auto key = std::make_pair(std::type_index(typeid(T)), resourcePath);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    auto file = ResolveFile(resourcePath, T::Extensions());
    if (!file) {
      std::string msg = Str("No asset \"", resourcePath, "\" under ", root_);
      if (required) throw AssetError(msg);
      Log::Warning(msg);
      return nullptr;
    }
    std::shared_ptr<T> asset = T::LoadAsset(*this, *file);
    asset->path_ = resourcePath;
    asset->file_ = *file;
    cache_[key] = asset;
    return asset;
  }

  std::string root_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace engine
