/*
 * Parses the combat settings on first use and keeps the result until Reset, so a changed document
 * text has no effect before then.
 */
#include "game/combat/settings/Combat_Setting.h"

#include <optional>

#include "engine/core/ProcessState.h"
#include "game/boot/COSDataManager.h"
#include "game/data/SettingsDocument.h"

namespace game {

namespace {

std::optional<Combat_settingData> cached;

}  // namespace

Combat_settingData Combat_Setting::ParseDocument(const std::string& text, const std::string& documentName) {
  Combat_SettingData read = ReadSettingsDocument<Combat_SettingData>(text, documentName, "Combat_Setting");
  if (std::string fault = Check(read.Combat_Setting); !fault.empty())
    FailSettings("Settings document " + documentName + ": " + fault);
  return read.Combat_Setting;
}

const Combat_settingData& Combat_Setting::Setting() {
  if (cached) return *cached;
  COSDataManager* cos = COSDataManager::Instance();
  if (!cos) FailSettings("Settings document: there is no COSDataManager object to hold it");
  // If parsing throws, the cache stays empty and the next call tries again.
  cached = ParseDocument(cos->TrapSettingJsonStr, cos->TrapSettingDocumentName());
  return *cached;
}

// References handed out by Setting end here, so callers should fetch them anew rather than store
// them.
void Combat_Setting::Reset() { cached.reset(); }

ARENA_PROCESS_RESET("the combat settings") { Combat_Setting::Reset(); }

}  // namespace game
