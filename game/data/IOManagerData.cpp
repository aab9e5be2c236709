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
#include "game/boot/GameSceneManager.h"
#include "game/data/GameSettingCheck.h"
#include "game/data/SettingsDocument.h"
#include "game/data/StoredText.h"
#include "game/platform/StorageNotice.h"

namespace game {

namespace {
std::optional<IODataSetting> settingData;
std::string settingDocumentName;
std::unique_ptr<IODataFrame> currentData;
// True while the held record was made in memory because storage could not be read: it is never
// written, so it cannot take the place of the stored one, which is asked for again at each
// scene switch.
bool recordUnread = false;

constexpr const char* kRecordUnreadNotice = "存档暂时无法读取，\n本次进度先记在内存中，\n读取成功后恢复原存档";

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

// Numbers a reader adds to or indexes by, brought into their ranges. True when one was.
bool KeepInRanges(IODataFrame& frame) {
  const std::vector<std::string> repaired =
      frame.KeepInRanges(IOManagerData::SettingData().RoleMaxLevelSetting, GameSettingCheck::kCheckInDays);
  for (const std::string& line : repaired)
    engine::Log::Warning(engine::Str("Stored ", IOManagerData::kPlayerDataKey, ".", line));
  return !repaired.empty();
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

// What storage holds under "IOPlayerData". `answered` is false when storage could not be read;
// `record` is empty when the key holds nothing, or text that cannot be read (kept aside).
struct StoredRecord {
  bool answered = false;
  std::unique_ptr<IODataFrame> record;
};

StoredRecord ReadStoredRecord() {
  const char* key = IOManagerData::kPlayerDataKey;
  const std::optional<std::string> text = RequirePrefs().TryGetString(key);
  StoredRecord stored{text.has_value(), nullptr};
  if (!text || text->empty()) return stored;
  try {
    stored.record = std::make_unique<IODataFrame>(engine::FromJson<IODataFrame>(engine::Json::parse(*text), key));
  } catch (const engine::JsonError& e) {
    KeepUnreadableStoredText(key, *text, std::string("not JSON: ") + e.what());
  } catch (const engine::JsonFieldError& e) {
    KeepUnreadableStoredText(key, *text, e.what());
  }
  return stored;
}

// A record read from storage, made to fit the current settings and brought into the ranges its
// readers need (written when that changed it).
void FitToSettings(IODataFrame& frame) {
  const bool extended = ExtendToSettings(frame);
  const bool repaired = KeepInRanges(frame);
  if (extended || repaired) IOManagerData::SaveData();
  RepairCurrentRole(frame);
}

// While the held record is one made in memory, asks storage again; once it answers, its record
// takes the held one's place (in the same object, so references to it stay good), or, when it
// holds none, the record made in memory becomes the player's and is written.
void RereadUnreadRecord() {
  if (!recordUnread || !currentData) return;
  StoredRecord stored = ReadStoredRecord();
  if (!stored.answered) return;
  recordUnread = false;
  if (!stored.record) {
    engine::Log::Info(engine::Str("Storage answers again and holds no readable ", IOManagerData::kPlayerDataKey,
                                  "; the record played in memory is stored"));
    IOManagerData::SaveData();
    return;
  }
  engine::Log::Warning(engine::Str("Stored ", IOManagerData::kPlayerDataKey, " is read at last (",
                                   stored.record->Coin(), " coins, ", stored.record->CombatRecordData().RoundCount,
                                   " rounds); it replaces the record played in memory since the start (",
                                   currentData->Coin(), " coins, ", currentData->CombatRecordData().RoundCount,
                                   " rounds), which was never stored"));
  *currentData = std::move(*stored.record);
  FitToSettings(*currentData);
}

[[maybe_unused]] const bool kRereadsTheRecordAtEachSwitch =
    (GameSceneManager::WhenSwitching().AddLasting(RereadUnreadRecord), true);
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
  StoredRecord stored = ReadStoredRecord();
  if (!stored.answered) {
    // Storage is out of reach (another program holds it, a read error): this is not a new
    // player, so nothing may be written over what storage holds until it has been read.
    currentData = std::make_unique<IODataFrame>(CreatePlayerData());
    recordUnread = true;
    engine::Log::Error(engine::Str("Stored ", kPlayerDataKey,
                                   " cannot be read now; the game plays on a record in memory, writes nothing "
                                   "over the stored one and asks for it again at each scene switch"));
    StorageNotice::Post(kRecordUnreadNotice);
  } else if (stored.record) {
    currentData = std::move(stored.record);
    FitToSettings(*currentData);
  } else {
    currentData = std::make_unique<IODataFrame>(CreatePlayerData());
    SaveData();
  }
  return *currentData;
}

void IOManagerData::SaveData() {
  if (!currentData || recordUnread) return;
  RequirePrefs().SetString(kPlayerDataKey, engine::ToJson(*currentData).dump());
}

void IOManagerData::ClearData() {
  // A reset of all progress is meant to go over whatever is stored.
  currentData = std::make_unique<IODataFrame>(CreatePlayerData());
  recordUnread = false;
  SaveData();
}

void IOManagerData::ReloadData() { currentData.reset(); }

void IOManagerData::Reset() {
  settingData.reset();
  settingDocumentName.clear();
  currentData.reset();
  recordUnread = false;
}

ARENA_PROCESS_RESET("the settings and the saved record") { IOManagerData::Reset(); }

}  // namespace game
