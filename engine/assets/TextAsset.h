#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/Json.h"

namespace engine {

class AssetStore;

// A text or byte file, as it is.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

  static std::vector<std::string> Extensions() { return {"", ".txt", ".json", ".bytes"}; }
  static std::shared_ptr<TextAsset> LoadAsset(AssetStore& store, const std::string& file);

 private:
  std::string text_;
};

// A JSON document; a file that is not valid JSON is an error naming the file and the place.
class JsonAsset : public Asset {
 public:
  explicit JsonAsset(Json json) : json_(std::move(json)) {}
  const Json& json() const { return json_; }

  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<JsonAsset> LoadAsset(AssetStore& store, const std::string& file);

 private:
  Json json_;
};

}  // namespace engine
