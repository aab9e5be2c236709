#include "game/data/IOManagerData.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/COSDataManager.h"
#include "game/data/SettingsError.h"
#include "game/data/StoredText.h"
// Round setup.
#include "engine/core/Random.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"

namespace game {

namespace {
std::optional<IODataSetting> settingData;
std::string settingDocumentName;
std::unique_ptr<IODataFrame> currentData;

[[noreturn]] void Fail(const std::string& message) {
  engine::Log::Error(message);
  throw SettingsError(message);
}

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
}  // namespace

IODataSetting IOManagerData::ParseSettingDocument(const std::string& text, const std::string& documentName) {
  const std::string doc = "Settings document " + documentName;
  if (text.empty()) Fail(doc + " has not been downloaded");
  engine::Json json;
  try {
    json = engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    Fail(doc + " is not JSON: " + e.what());
  }
  if (!json.is_object()) Fail(doc + " is not a JSON object but " + engine::JsonKindName(json));
  if (!json.contains("GameSetting")) Fail(doc + " has no member \"GameSetting\"");
  try {
    return engine::FromJson<IODataSetting>(json);
  } catch (const engine::JsonFieldError& e) {
    Fail(doc + ": " + e.what());
  }
}

const IODatasetting& IOManagerData::SettingData() {
  if (settingData) return settingData->GameSetting;
  COSDataManager* cos = COSDataManager::Instance();
  if (!cos) Fail("Settings document: there is no COSDataManager object to hold it");
  settingData = ParseSettingDocument(cos->TrapSettingJsonStr, cos->TrapSettingDocumentName());
  settingDocumentName = cos->TrapSettingDocumentName();
  return settingData->GameSetting;
}

const std::string& IOManagerData::SettingDocumentName() { return settingDocumentName; }

void IOManagerData::FailMissingEntry(const char* member, int index, size_t size) {
  Fail(engine::Str("Settings document ", settingDocumentName, ": GameSetting.", member, " has no entry ", index,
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
    Fail("Settings document " + settingDocumentName + ": GameSetting.RoleSetting is empty; a new player needs a role");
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
  } else if (ExtendToSettings(*currentData)) {
    SaveData();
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

void IOManagerData::Reset() {
  settingData.reset();
  settingDocumentName.clear();
  currentData.reset();
}

// Round setup.

std::unique_ptr<IODataRound> IOManagerData::RoundData;

void IOManagerData::SetRoundMode(int mode) {
  RoundData = std::make_unique<IODataRound>();
  RoundData->mode = mode;
  RoundData->GameState = IOGameState::StartCount;
  RoundData->ModeTimer = static_cast<float>(SettingData().ModeSetting.at(static_cast<size_t>(mode)).value);
}

void IOManagerData::RandRoundPlayer() {
  const IODataSettingMode& m = SettingData().ModeSetting.at(static_cast<size_t>(RoundData->mode));
  RoundData->roundPlayer.clear();
  RoundData->HPBars.clear();
  RoundData->roundPlayer.push_back(CreateRoundPlayer(true, 0, m.lifePercent));
  RoundData->HPBars[0] = nullptr;
  // The first half (the human included) against the second; the odd one out joins team 1.
  for (int k = 1; k < m.playerCount; ++k) {
    const int team = k - 1 >= m.playerCount / 2 - 1 ? 1 : 0;
    RoundData->roundPlayer.push_back(CreateRoundPlayer(false, team, m.lifePercent));
    RoundData->HPBars[k] = nullptr;
  }
}

IODataRoundPlayer IOManagerData::CreateRoundPlayer(bool isPlayer, int team, float modeLifePercent) {
  const IODatasetting& s = SettingData();
  IODataFrame& save = CurrentData();
  IODataRoundPlayer p;
  if (isPlayer) {
    p.roleIndex = save.CurrentRoleIndex();
    p.roleLevel = save.RoleData().at(static_cast<size_t>(p.roleIndex)).level;
    p.playerName = "你";
    p.div = save.Division();
  } else {
    // Drawn in this order, so that a seeded round always meets the same bots.
    p.roleIndex = engine::Random::Range(0, static_cast<int>(s.RoleSetting.size()));
    p.roleLevel = engine::Random::Range(0, s.RoleMaxLevelSetting);
    const std::vector<std::string>& names = IOStaticRes::StrNames();
    p.playerName = names.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size()))));
    p.div = std::max(0, engine::Random::Range(save.Division() - 3, save.Division() + 10));
  }
  const int life = IOToolRole::GetPropertyLife(p.roleIndex, p.roleLevel);
  p.roleProperty.Life = static_cast<int>(static_cast<float>(life) * modeLifePercent);
  p.roleProperty.Attack = IOToolRole::GetPropertyAttack(p.roleIndex, p.roleLevel);
  p.roleProperty.Defense = IOToolRole::GetPropertyDefense(p.roleIndex, p.roleLevel);
  p.currentHP = p.roleProperty.Life;
  p.team = team;
  p.skillIndex = GetSettingRoleByIndex(p.roleIndex).SkillTypeIndexes;
  p.skillCDTimer.assign(p.skillIndex.size(), 0.0f);
  return p;
}

}  // namespace game
