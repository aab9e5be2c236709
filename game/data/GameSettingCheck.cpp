#include "game/data/GameSettingCheck.h"

#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "game/boot/SettingsRange.h"
#include "game/boot/SettingsValidation.h"
#include "game/data/IODataSetting.h"
#include "game/data/RoleArithmetic.h"

namespace game {

namespace {
using engine::Str;

// Coins of one price or prize: far above any the game asks, far below an int's end.
constexpr int kMostCoins = 100000000;
// A role's level-0 property before its multipliers.
constexpr int kMostProperty = 1000000;
constexpr int kMostLevels = 100;
constexpr float kLongest = static_cast<float>(GameSettingCheck::kLongestRoundSeconds);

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

// The table's single numbers.
std::string CheckNumbers(const IODatasetting& s) {
  const char* coins = "a number of coins";
  const char* property = "a level-0 role's property before its multipliers";
  const char* share = "the share of the base price added per step";
  SettingsRange r("GameSetting.");
  r.Of("NoCoinADCoinSetting", s.NoCoinADCoinSetting, 0, kMostCoins, coins)
      .Of("ReliveTimeSetting", s.ReliveTimeSetting, 0.0f, kLongest, "seconds a fallen fighter waits, within a round")
      .Of("RankWinSetting", s.RankWinSetting, -1, GameSettingCheck::kMostFighters - 1,
          "the last place that wins: -1 for none, 5 for every place of six")
      .Of("RoleMaxLevelSetting", s.RoleMaxLevelSetting, 1, kMostLevels, "the number of role levels")
      .Of("HPBarSetting.scale", s.HPBarSetting.scale, 0.0f, 1.0f, "the scale of the bar floating over a bot")
      .Of("HPBarSetting.offset.x", s.HPBarSetting.offset.x, -100.0f, 100.0f, "world units from the fighter")
      .Of("HPBarSetting.offset.y", s.HPBarSetting.offset.y, -100.0f, 100.0f, "world units from the fighter")
      .Of("HPBarSetting.offset.z", s.HPBarSetting.offset.z, -100.0f, 100.0f, "world units from the fighter")
      .Of("BasicRankOneCoin", s.BasicRankOneCoin, 0, kMostCoins, coins)
      .Of("BasicUpGradeCoin", s.BasicUpGradeCoin, 0, kMostCoins, coins)
      .Of("BasicUnlockCoin", s.BasicUnlockCoin, 0, kMostCoins, coins)
      .Of("BasicRoleProperty.Life", s.BasicRoleProperty.Life, 1, kMostProperty, property)
      .Of("BasicRoleProperty.Attack", s.BasicRoleProperty.Attack, 1, kMostProperty, property)
      .Of("BasicRoleProperty.Defense", s.BasicRoleProperty.Defense, 1, kMostProperty, property)
      .Of("MulRankOneCoin", s.MulRankOneCoin, 0.0f, 1.0f, "the share of rank 0's coins each place loses")
      .Of("MulUpGradeCoin", s.MulUpGradeCoin, 0.0f, 100.0f, share)
      .Of("MulUnlockCoin", s.MulUnlockCoin, 0.0f, 100.0f, share)
      .Of("MulRoleLevelProperty", s.MulRoleLevelProperty, 0.0f, 100.0f, "the share of a base property added per level");
  return r.fault();
}

std::string CheckRoles(const IODatasetting& s) {
  if (s.RoleSetting.empty()) return "GameSetting.RoleSetting is empty; a new player needs a role to start with";
  for (size_t i = 0; i < s.RoleSetting.size(); ++i) {
    const IODataSettingRole& role = s.RoleSetting[i];
    const std::string at = Entry("RoleSetting", i);
    const int getType = static_cast<int>(role.GetType);
    if (getType < 0 || getType > 2)
      return Str(at, ".GetType is ", getType, ", not 0 (coins), 1 (check-in) or 2 (gift wheel)");
    const char* multiplier = "a multiplier of the base property";
    SettingsRange r(at + ".PropertyPercent.");
    r.Of("LifePer", role.PropertyPercent.LifePer, 0.0f, 100.0f, multiplier)
        .Of("AttackPer", role.PropertyPercent.AttackPer, 0.0f, 100.0f, multiplier)
        .Of("DefensePer", role.PropertyPercent.DefensePer, 0.0f, 100.0f, multiplier);
    if (!r.fault().empty()) return r.fault();
    if (role.SkillTypeIndexes.size() > static_cast<size_t>(GameSettingCheck::kMostSkillSlots))
      return Str(at, ".SkillTypeIndexes lists ", role.SkillTypeIndexes.size(), " skills; a fighter has ",
                 GameSettingCheck::kMostSkillSlots, " skill slots");
    for (size_t k = 0; k < role.SkillTypeIndexes.size(); ++k) {
      const int skill = role.SkillTypeIndexes[k];
      if (skill < 0 || static_cast<size_t>(skill) >= s.SkillSetting.size())
        return Str(at, ".SkillTypeIndexes[", k, "] names skill ", skill, ", but GameSetting.SkillSetting ",
                   Holding(s.SkillSetting.size()));
    }
  }
  for (size_t i = 0; i < s.SkillSetting.size(); ++i) {
    const IODataSettingSkill& skill = s.SkillSetting[i];
    SettingsRange r(Entry("SkillSetting", i) + ".");
    r.Of("CD", skill.CD, 0.0f, kLongest, "seconds of cool-down, within a round")
        .Of("PercentValue", skill.PercentValue, 0.0f, 100.0f, "a multiplier of the attacker's Attack")
        .Of("UnlockLevel", skill.UnlockLevel, 0, s.RoleMaxLevelSetting - 1, "a skill unlocks at a level roles reach");
    if (!r.fault().empty()) return r.fault();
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
    std::string fault = day.CheckType == TypeDayCheck::Role
                            ? RoleNamed(Entry("DayCheckSetting", i), day.value, roles)
                            : SettingsRange(Entry("DayCheckSetting", i) + ".")
                                  .Of("value", day.value, 0, kMostCoins, "a number of coins")
                                  .fault();
    if (!fault.empty()) return fault;
  }
  bool coinPrize = false;
  for (size_t i = 0; i < s.GiftSetting.size(); ++i) {
    const IODataSettingGift& gift = s.GiftSetting[i];
    const std::string at = Entry("GiftSetting", i);
    const int type = static_cast<int>(gift.GiftType);
    if (type < 0 || type > 1) return Str(at, ".GiftType is ", type, ", not 0 (coins) or 1 (role)");
    SettingsRange r(at + ".");
    if (gift.GiftType == TypeGift::Role) {
      if (std::string fault = RoleNamed(at, gift.value, roles); !fault.empty()) return fault;
    } else {
      r.Of("value", gift.value, 0, kMostCoins, "a number of coins");
      coinPrize = true;
    }
    r.Of("percent", gift.percent, 0.0f, 1.0f, "the prize's bound in the wheel's draw from 0 to 1");
    if (!r.fault().empty()) return r.fault();
  }
  // Role prizes leave the wheel once won, so only a coin prize keeps it turning.
  if (!coinPrize)
    return Str("GameSetting.GiftSetting ", s.GiftSetting.empty() ? "is empty" : "has no coin prize",
               "; the gift wheel needs one that stays once every role is won");
  return "";
}

bool Timed(TypeGameMode t) { return t == TypeGameMode::SingleTimer || t == TypeGameMode::TeamTimer; }
bool KillCount(TypeGameMode t) { return t == TypeGameMode::SingleKillCount || t == TypeGameMode::TeamKillCount; }

std::string CheckModes(const IODatasetting& s) {
  if (s.ModeSetting.size() < static_cast<size_t>(GameSettingCheck::kMenuModes))
    return Str("GameSetting.ModeSetting has ", s.ModeSetting.size(), " modes; the start panel offers modes 0 to ",
               GameSettingCheck::kMenuModes - 1);
  for (size_t i = 0; i < s.ModeSetting.size(); ++i) {
    const IODataSettingMode& mode = s.ModeSetting[i];
    const std::string at = Entry("ModeSetting", i);
    const int type = static_cast<int>(mode.type);
    // Nothing ends a round of a mode without rules: no clock, no kill target, no last one.
    if (mode.type == TypeGameMode::Special)
      return Str(at, ".type is 6 (Special), a mode the game has no rules for: its round would never end");
    if (type < 0 || type > 5) return Str(at, ".type is ", type, ", not one of the rule sets 0 to 5");
    SettingsRange r(at + ".");
    r.Of("playerCount", mode.playerCount, GameSettingCheck::kFewestFighters, GameSettingCheck::kMostFighters,
         "a round holds the human and one to five bots")
        .Of("lifePercent", mode.lifePercent, 0.0f, 100.0f, "a multiplier of every fighter's Life");
    // The round ends as its clock passes zero, or on the kill that makes the count equal to
    // the target, which a target below one never is.
    if (Timed(mode.type))
      r.Of("value", mode.value, 1, GameSettingCheck::kLongestRoundSeconds, "seconds of a timed round");
    if (KillCount(mode.type))
      r.Of("value", mode.value, 1, GameSettingCheck::kMostKills, "the kills a round is played to");
    if (!r.fault().empty()) return r.fault();
  }
  return "";
}

// One role at one level, as a round would field it.
struct Fielded {
  size_t role = 0;
  int level = 0;
  int life = 0, attack = 0, defense = 0;
};

std::string Named(const Fielded& f) { return Str(Entry("RoleSetting", f.role), " at level ", f.level); }

// Every role at its lowest and its highest level: the properties grow or shrink evenly with
// the level, so the two ends hold the weakest and the strongest.
std::vector<Fielded> FieldEveryRole(const IODatasetting& s) {
  std::vector<Fielded> out;
  const IODataRoleProperty& base = s.BasicRoleProperty;
  for (size_t i = 0; i < s.RoleSetting.size(); ++i) {
    const IODataRolePropertyPercent& p = s.RoleSetting[i].PropertyPercent;
    for (int level : {0, s.RoleMaxLevelSetting - 1}) {
      const float m = s.MulRoleLevelProperty;
      out.push_back({i, level, RoleArithmetic::PropertyAtLevel(base.Life, p.LifePer, m, level),
                     RoleArithmetic::PropertyAtLevel(base.Attack, p.AttackPer, m, level),
                     RoleArithmetic::PropertyAtLevel(base.Defense, p.DefensePer, m, level)});
    }
  }
  return out;
}

// Fights divide by the Defense, and a round that must fell fighters (every mode but the timed
// ones) ends only if the weakest blow fells the toughest of them within a number of blows.
std::string CheckFights(const IODatasetting& s) {
  const std::vector<Fielded> fielded = FieldEveryRole(s);
  for (const Fielded& f : fielded)
    if (f.defense < 1)
      return Str(Entry("RoleSetting", f.role), " has a Defense of ", f.defense, " at level ", f.level,
                 " (GameSetting.BasicRoleProperty.Defense with its PropertyPercent.DefensePer and "
                 "MulRoleLevelProperty); fights divide by it, so it must be 1 or more");
  // The weakest blow each one takes, and from whom.
  std::vector<int> weakest(fielded.size());
  std::vector<size_t> from(fielded.size());
  for (size_t t = 0; t < fielded.size(); ++t) {
    weakest[t] = RoleArithmetic::NormalBlow(fielded[0].attack, fielded[t].defense);
    for (size_t a = 1; a < fielded.size(); ++a)
      if (const int blow = RoleArithmetic::NormalBlow(fielded[a].attack, fielded[t].defense); blow < weakest[t]) {
        weakest[t] = blow;
        from[t] = a;
      }
    if (weakest[t] < 1) {
      const Fielded& a = fielded[from[t]];
      return Str(Named(a), " strikes ", Named(fielded[t]), " for no damage (Attack ", a.attack, " on Defense ",
                 fielded[t].defense, "; a blow deals Attack * Attack / Defense): a round could never fell it");
    }
  }
  for (size_t i = 0; i < s.ModeSetting.size(); ++i) {
    const IODataSettingMode& mode = s.ModeSetting[i];
    if (Timed(mode.type)) continue;
    for (size_t t = 0; t < fielded.size(); ++t) {
      const int life = engine::Mathf::TruncToInt(static_cast<float>(fielded[t].life) * mode.lifePercent);
      const long long blows = (static_cast<long long>(life) + weakest[t] - 1) / weakest[t];
      if (blows > GameSettingCheck::kMostBlowsToFell)
        return Str(Entry("ModeSetting", i), ".lifePercent is ", mode.lifePercent, ": ", Named(fielded[t]), " has ",
                   life, " life in that mode, ", blows, " of the weakest blows (", weakest[t], " from ",
                   Named(fielded[from[t]]), "); its round ends only if every fighter falls within ",
                   GameSettingCheck::kMostBlowsToFell);
    }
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
  for (auto check : {&CheckNumbers, &CheckRoles, &CheckRewards, &CheckModes, &CheckFights})
    if (std::string fault = check(s); !fault.empty()) return fault;
  return "";
}

}  // namespace game
