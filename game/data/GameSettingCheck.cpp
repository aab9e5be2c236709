#include "game/data/GameSettingCheck.h"

#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "game/boot/SettingsValidation.h"
#include "game/data/IODataSetting.h"

namespace game {

namespace {
using engine::Str;

std::string Entry(const char* list, size_t i) { return Str("GameSetting.", list, "[", i, "]"); }

// "holds 8 entries (0 to 7)", or "is empty".
std::string Holding(size_t n) {
  if (n == 0) return "is empty";
  return n == 1 ? "holds 1 entry (0)" : Str("holds ", n, " entries (0 to ", n - 1, ")");
}

// A role entry named by a check-in day or a gift: "" when it exists.
std::string RoleNamed(const std::string& where, int role, size_t roles) {
  if (role >= 0 && static_cast<size_t>(role) < roles) return "";
  return Str(where, ".value names role ", role, ", but GameSetting.RoleSetting ", Holding(roles));
}

// The role rules' Defense at a level: trunc(p * (B + trunc(m * B * level))).
int DefenseAt(const IODatasetting& s, const IODataSettingRole& role, int level) {
  const int base = s.BasicRoleProperty.Defense;
  const int perLevel =
      engine::Mathf::TruncToInt(s.MulRoleLevelProperty * static_cast<float>(base) * static_cast<float>(level));
  return engine::Mathf::TruncToInt(role.PropertyPercent.DefensePer *
                                   static_cast<float>(engine::Mathf::AddClamped(base, perLevel)));
}

std::string CheckRoles(const IODatasetting& s) {
  if (s.RoleSetting.empty()) return "GameSetting.RoleSetting is empty; a new player needs a role to start with";
  if (s.RoleMaxLevelSetting < 1)
    return Str("GameSetting.RoleMaxLevelSetting is ", s.RoleMaxLevelSetting, "; roles need at least one level");
  for (size_t i = 0; i < s.RoleSetting.size(); ++i) {
    const IODataSettingRole& role = s.RoleSetting[i];
    const std::string at = Entry("RoleSetting", i);
    const int getType = static_cast<int>(role.GetType);
    if (getType < 0 || getType > 2)
      return Str(at, ".GetType is ", getType, ", not 0 (coins), 1 (check-in) or 2 (gift wheel)");
    if (role.SkillTypeIndexes.size() > static_cast<size_t>(GameSettingCheck::kMostSkillSlots))
      return Str(at, ".SkillTypeIndexes lists ", role.SkillTypeIndexes.size(), " skills; a fighter has ",
                 GameSettingCheck::kMostSkillSlots, " skill slots");
    for (size_t k = 0; k < role.SkillTypeIndexes.size(); ++k) {
      const int skill = role.SkillTypeIndexes[k];
      if (skill < 0 || static_cast<size_t>(skill) >= s.SkillSetting.size())
        return Str(at, ".SkillTypeIndexes[", k, "] names skill ", skill, ", but GameSetting.SkillSetting ",
                   Holding(s.SkillSetting.size()));
    }
    // Fights divide by the Defense; it grows or shrinks evenly with the level, so the two
    // ends of the level range tell.
    for (int level : {0, s.RoleMaxLevelSetting - 1})
      if (const int defense = DefenseAt(s, role, level); defense < 1)
        return Str(at, " has a Defense of ", defense, " at level ", level,
                   " (GameSetting.BasicRoleProperty.Defense with its PropertyPercent.DefensePer and "
                   "MulRoleLevelProperty); fights divide by it, so it must be 1 or more");
  }
  return "";
}

std::string CheckRewards(const IODatasetting& s) {
  const size_t roles = s.RoleSetting.size();
  if (s.DayCheckSetting.size() < static_cast<size_t>(GameSettingCheck::kCheckInDays))
    return Str("GameSetting.DayCheckSetting has ", s.DayCheckSetting.size(), " days; the check-in calendar needs ",
               GameSettingCheck::kCheckInDays);
  for (size_t i = 0; i < s.DayCheckSetting.size(); ++i) {
    const IODataSettingDayCheck& day = s.DayCheckSetting[i];
    const int type = static_cast<int>(day.CheckType);
    if (type < 0 || type > 1)
      return Str(Entry("DayCheckSetting", i), ".CheckType is ", type, ", not 0 (coins) or 1 (role)");
    if (day.CheckType == TypeDayCheck::Role)
      if (std::string fault = RoleNamed(Entry("DayCheckSetting", i), day.value, roles); !fault.empty()) return fault;
  }
  bool coinPrize = false;
  for (size_t i = 0; i < s.GiftSetting.size(); ++i) {
    const IODataSettingGift& gift = s.GiftSetting[i];
    const int type = static_cast<int>(gift.GiftType);
    if (type < 0 || type > 1) return Str(Entry("GiftSetting", i), ".GiftType is ", type, ", not 0 (coins) or 1 (role)");
    if (gift.GiftType == TypeGift::Role) {
      if (std::string fault = RoleNamed(Entry("GiftSetting", i), gift.value, roles); !fault.empty()) return fault;
    } else {
      coinPrize = true;
    }
  }
  // Role prizes leave the wheel once won, so only a coin prize keeps it turning.
  if (!coinPrize)
    return Str("GameSetting.GiftSetting ", s.GiftSetting.empty() ? "is empty" : "has no coin prize",
               "; the gift wheel needs one that stays once every role is won");
  return "";
}

std::string CheckModes(const IODatasetting& s) {
  if (s.ModeSetting.size() < static_cast<size_t>(GameSettingCheck::kMenuModes))
    return Str("GameSetting.ModeSetting has ", s.ModeSetting.size(), " modes; the start panel offers modes 0 to ",
               GameSettingCheck::kMenuModes - 1);
  for (size_t i = 0; i < s.ModeSetting.size(); ++i) {
    const IODataSettingMode& mode = s.ModeSetting[i];
    const std::string at = Entry("ModeSetting", i);
    const int type = static_cast<int>(mode.type);
    if (type < 0 || type > 6) return Str(at, ".type is ", type, ", not one of the rule sets 0 to 6");
    if (mode.playerCount > GameSettingCheck::kMostFighters)
      return Str(at, ".playerCount is ", mode.playerCount, "; a round holds at most ", GameSettingCheck::kMostFighters,
                 " fighters");
    if (mode.lifePercent < 0)
      return Str(at, ".lifePercent is ", mode.lifePercent, "; a share of life cannot be negative");
    const bool timed = mode.type == TypeGameMode::SingleTimer || mode.type == TypeGameMode::TeamTimer;
    const bool killCount = mode.type == TypeGameMode::SingleKillCount || mode.type == TypeGameMode::TeamKillCount;
    if (timed && mode.value < 1) return Str(at, ".value is ", mode.value, "; a timed round needs at least one second");
    // The round ends on the kill that makes the count equal to the target, which a target
    // below one never is.
    if (killCount && mode.value < 1)
      return Str(at, ".value is ", mode.value, "; a kill-count round needs a target of at least one kill");
  }
  return "";
}

[[maybe_unused]] const bool kGameSettingCheckRegistered =
    SettingsValidation::Game().Register("GameSetting", &GameSettingCheck::Check);
}  // namespace

std::string GameSettingCheck::Check(const engine::Json& document) {
  IODataSetting parsed;
  try {
    parsed = engine::FromJson<IODataSetting>(document);
  } catch (const engine::JsonFieldError& e) {
    return e.what();
  }
  const IODatasetting& s = parsed.GameSetting;
  for (auto check : {&CheckRoles, &CheckRewards, &CheckModes})
    if (std::string fault = check(s); !fault.empty()) return fault;
  return "";
}

}  // namespace game
