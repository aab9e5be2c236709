#include "game/combat/settings/Combat_Setting.h"

#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/COSDataManager.h"
#include "game/data/SettingsError.h"

namespace game {

namespace {

std::optional<Combat_settingData> cached;

[[noreturn]] void Fail(const std::string& message) {
  engine::Log::Error(message);
  throw SettingsError(message);
}

}  // namespace

Combat_settingData Combat_Setting::ParseDocument(const std::string& text, const std::string& documentName) {
  const std::string doc = "Settings document " + documentName;
  if (text.empty()) Fail(doc + " has not been downloaded");
  engine::Json json;
  try {
    json = engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    Fail(doc + " is not JSON: " + e.what());
  }
  if (!json.is_object()) Fail(doc + " is not a JSON object but " + engine::JsonKindName(json));
  if (!json.contains("Combat_Setting")) Fail(doc + " has no member \"Combat_Setting\"");
  Combat_SettingData read;
  try {
    read = engine::FromJson<Combat_SettingData>(json);
  } catch (const engine::JsonFieldError& e) {
    Fail(doc + ": " + e.what());
  }
  if (std::string fault = Check(read.Combat_Setting); !fault.empty()) Fail(doc + ": " + fault);
  return read.Combat_Setting;
}

const Combat_settingData& Combat_Setting::Setting() {
  if (cached) return *cached;
  COSDataManager* cos = COSDataManager::Instance();
  if (!cos) Fail("Settings document: there is no COSDataManager object to hold it");
  cached = ParseDocument(cos->TrapSettingJsonStr, cos->TrapSettingDocumentName());
  return *cached;
}

void Combat_Setting::Reset() { cached.reset(); }

ARENA_PROCESS_RESET("the combat settings") { Combat_Setting::Reset(); }

}  // namespace game
