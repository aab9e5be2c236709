#pragma once
// An object template: a JSON tree of objects that Instantiate copies into the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/Json.h"

namespace engine {

class AssetStore;

class Template : public Asset {
 public:
  explicit Template(Json json) : json_(std::move(json)) {}
  const Json& json() const { return json_; }

  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<Template> LoadAsset(AssetStore& store, const std::string& file);

 private:
  Json json_;
};

}  // namespace engine
