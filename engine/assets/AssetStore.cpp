#include "engine/assets/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {}

bool AssetStore::IsSafeResourcePath(const std::string& resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.front() == '\\') return false;
  if (resourcePath.find('\0') != std::string::npos || resourcePath.find('\\') != std::string::npos) return false;
  std::filesystem::path p(resourcePath);
  if (p.has_root_name() || p.has_root_directory()) return false;
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> AssetStore::ResolveFile(const std::string& resourcePath,
                                                   const std::vector<std::string>& extensions) const {
  if (!IsSafeResourcePath(resourcePath)) {
    Log::Warning(Str("Refused resource path \"", resourcePath, "\": it must stay inside the assets folder"));
    return std::nullopt;
  }
  std::filesystem::path base = std::filesystem::path(root_) / resourcePath;
  for (const auto& ext : extensions) {
    std::filesystem::path candidate = base.string() + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::string AssetStore::ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(Str(file, ": cannot be read"));
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
