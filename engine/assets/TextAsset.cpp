#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetStore.h"

namespace engine {

std::shared_ptr<TextAsset> TextAsset::LoadAsset(AssetStore&, const std::string& file) {
  return std::make_shared<TextAsset>(AssetStore::ReadFile(file));
}

std::shared_ptr<JsonAsset> JsonAsset::LoadAsset(AssetStore&, const std::string& file) {
  std::string text = AssetStore::ReadFile(file);
  try {
    return std::make_shared<JsonAsset>(Json::parse(text));
  } catch (const Json::parse_error& e) {
    throw AssetError(Str(file, ": not valid JSON: ", e.what()));
  }
}

}  // namespace engine
