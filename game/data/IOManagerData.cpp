#include "game/data/IOManagerData.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/COSDataManager.h"
#include "game/data/SettingsDocument.h"
#include "game/data/StoredText.h"

namespace game {

namespace {
std::optional<IODataSetting> settingData;
std::string settingDocumentName;
std::unique_ptr<IODataFrame> currentData;

// Grows a record made under smaller settings to the settings' role and mode counts, with a
// new player's values in the added places. True when something was added.
bool ExtendToSettings(IODataFrame& frame) {
  const IODatasetting& s = IOManagerData::SettingData();
  std::vector<IODataRole>& roles = frame.RoleData();
  IODataCombatRecord& record = frame.CombatRecordData();
  const size_t roleCount = s.RoleSetting.size();
  const size_t modeCount = s.ModeSetting.size();
  if (roles.size() >= roleCount && record.modeCombatCount.size() >= modeCount &&
      record.modeCombatWinCount.size() >= modeCount)
    return false;
  engine::Log::Warning(engine::Str("Stored ", IOManagerData::kPlayerDataKey, " has ", roles.size(), " roles, ",
                                   record.modeCombatCount.size(), " and ", record.modeCombatWinCount.size(),
                                   " mode counts where the settings have ", roleCount, " roles and ", modeCount,
                                   " modes; extended with new-player values"));
  for (size_t i = roles.size(); i < roleCount; ++i) roles.push_back(IODataRole{i == 0, 0});
  if (record.modeCombatCount.size() < modeCount) record.modeCombatCount.resize(modeCount, 0);
  if (record.modeCombatWinCount.size() < modeCount) record.modeCombatWinCount.resize(modeCount, 0);
  return true;
}

// A chosen role beyond the role table (a record kept under other settings, or edited) would
// fail every round start: the first owned role is chosen instead (the first role when none is
// owned), which writes the record.
void RepairCurrentRole(IODataFrame& frame) {
  const size_t roles = std::min(IOManagerData::SettingData().RoleSetting.size(), frame.RoleData().size());
  const int chosen = frame.CurrentRoleIndex();
  if (chosen >= 0 && static_cast<size_t>(chosen) < roles) return;
  int owned = 0;
  for (size_t i = 0; i < roles; ++i)
    if (frame.RoleData()[i].isUnlock) {
      owned = static_cast<int>(i);
      break;
    }
  engine::Log::Warning(engine::Str("Stored ", IOManagerData::kPlayerDataKey, " chose role ", chosen,
                                   ", which the settings do not have (", roles, " roles); role ", owned,
                                   ", the first owned, is chosen instead"));
  frame.SetCurrentRoleIndex(owned);
}
}  // namespace

IODataSetting IOManagerData::ParseSettingDocument(const std::string& text, const std::string& documentName) {
  return ReadSettingsDocument<IODataSetting>(text, documentName, "GameSetting");
}

const IODatasetting& IOManagerData::SettingData() {
  if (settingData) return settingData->GameSetting;
  COSDataManager* cos = COSDataManager::Instance();
  if (!cos) FailSettings("Settings document: there is no COSDataManager object to hold it");
  settingData = ParseSettingDocument(cos->TrapSettingJsonStr, cos->TrapSettingDocumentName());
  settingDocumentName = cos->TrapSettingDocumentName();
  return settingData->GameSetting;
}

const std::string& IOManagerData::SettingDocumentName() { return settingDocumentName; }

std::size_t IOManagerData::ModeCount() {
  if (!settingData) {
    const COSDataManager* cos = engine::Application::HasCurrent() ? COSDataManager::Instance() : nullptr;
    if (!cos || !cos->HasTrapSetting()) return 0;
  }
  try {
    return SettingData().ModeSetting.size();
  } catch (const SettingsError&) {
    return 0;  // already logged by the reader
  }
}

void IOManagerData::FailMissingEntry(const char* member, int index, size_t size) {
  FailSettings(engine::Str("Settings document ", settingDocumentName, ": GameSetting.", member, " has no entry ", index,
                           " (it holds ", size, ")"));
}

const IODataSettingRole& IOManagerData::GetSettingRoleByIndex(int roleIndex) {
  return SettingEntry(SettingData().RoleSetting, roleIndex, "RoleSetting");
}

const IODataSettingSkill& IOManagerData::GetSettingSkillByIndex(int skillIndex) {
  return SettingEntry(SettingData().SkillSetting, skillIndex, "SkillSetting");
}

const IODataSettingDayCheck& IOManagerData::GetSettingDayCheckByIndex(int day) {
  return SettingEntry(SettingData().DayCheckSetting, day, "DayCheckSetting");
}

IODataFrame IOManagerData::CreatePlayerData() {
  const IODatasetting& s = SettingData();
  if (s.RoleSetting.empty())
    FailSettings("Settings document " + settingDocumentName +
                 ": GameSetting.RoleSetting is empty; a new player needs a role");
  IODataFrame frame;
  frame.dayCheckCurrent = -1;
  for (size_t i = 0; i < s.RoleSetting.size(); ++i) frame.roleData.push_back(IODataRole{i == 0, 0});
  frame.combatRecordData = IODataCombatRecord(s.ModeSetting.size());
  return frame;
}

IODataFrame& IOManagerData::CurrentData() {
  if (currentData) return *currentData;
  const std::string text = RequirePrefs().GetString(kPlayerDataKey);
  if (!text.empty()) {
    try {
      currentData =
          std::make_unique<IODataFrame>(engine::FromJson<IODataFrame>(engine::Json::parse(text), kPlayerDataKey));
    } catch (const engine::JsonError& e) {
      KeepUnreadableStoredText(kPlayerDataKey, text, std::string("not JSON: ") + e.what());
    } catch (const engine::JsonFieldError& e) {
      KeepUnreadableStoredText(kPlayerDataKey, text, e.what());
    }
  }
  if (!currentData) {
    currentData = std::make_unique<IODataFrame>(CreatePlayerData());
    SaveData();
  } else {
    if (ExtendToSettings(*currentData)) SaveData();
    RepairCurrentRole(*currentData);
  }
  return *currentData;
}

void IOManagerData::SaveData() {
  if (!currentData) return;
  RequirePrefs().SetString(kPlayerDataKey, engine::ToJson(*currentData).dump());
}

void IOManagerData::ClearData() {
  currentData = std::make_unique<IODataFrame>(CreatePlayerData());
  SaveData();
}

void IOManagerData::ReloadData() { currentData.reset(); }

void IOManagerData::Reset() {
  settingData.reset();
  settingDocumentName.clear();
  currentData.reset();
}

ARENA_PROCESS_RESET("the settings and the saved record") { IOManagerData::Reset(); }

}  // namespace game
