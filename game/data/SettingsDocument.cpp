#include "game/data/SettingsDocument.h"

#include "engine/log/Log.h"

namespace game {

void FailSettings(const std::string& message) {
  engine::Log::Error(message);
  throw SettingsError(message);
}

engine::Json ParseSettingsDocument(const std::string& text, const std::string& documentName, const char* member) {
  const std::string doc = "Settings document " + documentName;
  if (text.empty()) FailSettings(doc + " has not been downloaded");
  engine::Json json;
  try {
    json = engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    FailSettings(doc + " is not JSON: " + e.what());
  }
  if (!json.is_object()) FailSettings(doc + " is not a JSON object but " + engine::JsonKindName(json));
  if (!json.contains(member)) FailSettings(doc + " has no member \"" + member + "\"");
  return json;
}

}  // namespace game
