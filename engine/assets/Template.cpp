#include "engine/assets/Template.h"

#include "engine/assets/AssetStore.h"

namespace engine {

std::shared_ptr<Template> Template::LoadAsset(AssetStore&, const std::string& file) {
  std::string text = AssetStore::ReadFile(file);
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw AssetError(Str(file, ": not valid JSON: ", e.what()));
  }
  if (!j.is_object()) throw AssetError(Str(file, ": a template must be one object"));
  return std::make_shared<Template>(std::move(j));
}

}  // namespace engine
