#pragma once
// The game settings: roles, skills, check-in rewards, the gift wheel, match modes, prices and
// base properties. Read-only once loaded from the settings document's "GameSetting" member.
// JSON keys are the field names, in the order declared here; enumerations are their numbers.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace game {

enum class TypeRoleGet { Coin = 0, DayCheck = 1, Gift = 2 };
enum class TypeDayCheck { Coin = 0, Role = 1 };
enum class TypeGift { Coin = 0, Role = 1 };
enum class TypeGameMode {
  SingleChiken = 0,     // everyone for himself, last one standing
  SingleTimer = 1,      // everyone for himself, timed
  SingleKillCount = 2,  // everyone for himself, first to the kill target
  TeamKillCount = 3,
  TeamTimer = 4,
  TeamChiken = 5,  // team last standing
  Special = 6,     // no rules attached
};
// The member's own name ("SingleChiken", ...), as logs and the operators' tools write a mode;
// "?" for a number that names none.
const char* TypeGameModeName(TypeGameMode type);

struct IODataRoleProperty {
  int Life = 0;
  int Attack = 0;
  int Defense = 0;

  IODataRoleProperty() = default;
  IODataRoleProperty(int life, int attack, int defense) : Life(life), Attack(attack), Defense(defense) {}
  bool operator==(const IODataRoleProperty&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("Life", s.Life);
    v("Attack", s.Attack);
    v("Defense", s.Defense);
  }
};

struct IODataRolePropertyPercent {
  float LifePer = 0;
  float AttackPer = 0;
  float DefensePer = 0;

  IODataRolePropertyPercent() = default;
  IODataRolePropertyPercent(float life, float attack, float defense)
      : LifePer(life), AttackPer(attack), DefensePer(defense) {}
  bool operator==(const IODataRolePropertyPercent&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("LifePer", s.LifePer);
    v("AttackPer", s.AttackPer);
    v("DefensePer", s.DefensePer);
  }
};

struct IODataSettingMode {
  int value = 0;  // seconds for the timed modes, kills for the kill-count modes
  TypeGameMode type = TypeGameMode::SingleChiken;
  int playerCount = 0;  // the human included
  float lifePercent = 0;

  IODataSettingMode() = default;
  // lp is a whole-number multiplier, kept as a float.
  IODataSettingMode(TypeGameMode t, int v, int pt, int lp)
      : value(v), type(t), playerCount(pt), lifePercent(static_cast<float>(lp)) {}
  bool operator==(const IODataSettingMode&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("value", s.value);
    v("type", s.type);
    v("playerCount", s.playerCount);
    v("lifePercent", s.lifePercent);
  }
};

// Placement of the health bar floating over each bot.
struct IODataSetting3DHPBar {
  float scale = 0;
  engine::Vector3 offset;

  IODataSetting3DHPBar() = default;
  IODataSetting3DHPBar(float s, engine::Vector3 o) : scale(s), offset(o) {}
  bool operator==(const IODataSetting3DHPBar&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("scale", s.scale);
    v("offset", s.offset);
  }
};

// The settings document itself.
class IODataSetting {
 public:
  struct IODataSettingRole {
    std::string Name;
    IODataRolePropertyPercent PropertyPercent;
    TypeRoleGet GetType = TypeRoleGet::Coin;
    std::vector<int> SkillTypeIndexes;  // indexes into SkillSetting, one per skill slot

    bool operator==(const IODataSettingRole&) const = default;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
      v("Name", s.Name);
      v("PropertyPercent", s.PropertyPercent);
      v("GetType", s.GetType);
      v("SkillTypeIndexes", s.SkillTypeIndexes);
    }
  };

  struct IODataSettingSkill {
    float CD = 0;
    float PercentValue = 0;  // multiplier of the attacker's Attack
    int UnlockLevel = 0;

    IODataSettingSkill() = default;
    IODataSettingSkill(float cd, float value, int unlockLevel)
        : CD(cd), PercentValue(value), UnlockLevel(unlockLevel) {}
    bool Equals(const IODataSettingSkill& other) const {
      return CD == other.CD && PercentValue == other.PercentValue && UnlockLevel == other.UnlockLevel;
    }
    bool operator==(const IODataSettingSkill& other) const { return Equals(other); }
    template <class S, class V>
    static void Fields(S& s, V&& v) {
      v("CD", s.CD);
      v("PercentValue", s.PercentValue);
      v("UnlockLevel", s.UnlockLevel);
    }
  };

  struct IODataSettingDayCheck {
    TypeDayCheck CheckType = TypeDayCheck::Coin;
    int value = 0;  // coins, or the role index unlocked

    IODataSettingDayCheck() = default;
    IODataSettingDayCheck(TypeDayCheck t, int v) : CheckType(t), value(v) {}
    bool operator==(const IODataSettingDayCheck&) const = default;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
      v("CheckType", s.CheckType);
      v("value", s.value);
    }
  };

  struct IODataSettingGift {
    TypeGift GiftType = TypeGift::Coin;
    int value = 0;  // coins, or the role index unlocked
    float percent = 0;

    IODataSettingGift() = default;
    IODataSettingGift(TypeGift t, int v, float p) : GiftType(t), value(v), percent(p) {}
    bool operator==(const IODataSettingGift&) const = default;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
      v("GiftType", s.GiftType);
      v("value", s.value);
      v("percent", s.percent);
    }
  };

  struct IODatasetting {
    std::vector<IODataSettingRole> RoleSetting;  // index = role index everywhere
    std::vector<IODataSettingDayCheck> DayCheckSetting;
    std::vector<IODataSettingGift> GiftSetting;
    std::vector<IODataSettingSkill> SkillSetting;
    int NoCoinADCoinSetting = 0;
    float ReliveTimeSetting = 0;
    std::vector<IODataSettingMode> ModeSetting;  // index = mode number
    int RankWinSetting = 0;
    int RoleMaxLevelSetting = 0;  // levels run 0 .. RoleMaxLevelSetting - 1
    IODataSetting3DHPBar HPBarSetting;
    int BasicRankOneCoin = 0;
    int BasicUpGradeCoin = 0;
    int BasicUnlockCoin = 0;
    IODataRoleProperty BasicRoleProperty;
    float MulRankOneCoin = 0;
    float MulUpGradeCoin = 0;
    float MulUnlockCoin = 0;
    float MulRoleLevelProperty = 0;

    bool operator==(const IODatasetting&) const = default;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
      v("RoleSetting", s.RoleSetting);
      v("DayCheckSetting", s.DayCheckSetting);
      v("GiftSetting", s.GiftSetting);
      v("SkillSetting", s.SkillSetting);
      v("NoCoinADCoinSetting", s.NoCoinADCoinSetting);
      v("ReliveTimeSetting", s.ReliveTimeSetting);
      v("ModeSetting", s.ModeSetting);
      v("RankWinSetting", s.RankWinSetting);
      v("RoleMaxLevelSetting", s.RoleMaxLevelSetting);
      v("HPBarSetting", s.HPBarSetting);
      v("BasicRankOneCoin", s.BasicRankOneCoin);
      v("BasicUpGradeCoin", s.BasicUpGradeCoin);
      v("BasicUnlockCoin", s.BasicUnlockCoin);
      v("BasicRoleProperty", s.BasicRoleProperty);
      v("MulRankOneCoin", s.MulRankOneCoin);
      v("MulUpGradeCoin", s.MulUpGradeCoin);
      v("MulUnlockCoin", s.MulUnlockCoin);
      v("MulRoleLevelProperty", s.MulRoleLevelProperty);
    }
  };

  IODatasetting GameSetting;

  bool operator==(const IODataSetting&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("GameSetting", s.GameSetting);
  }

  // Development aid: builds the reference table, writes it as a settings document with the
  // role names readable, logs it between two marker lines at error level and returns it.
  static std::string EditorJsonFormat();
  static IODataSettingRole EditorCreateSettingRole(const std::string& name, const IODataRolePropertyPercent& pero,
                                                   TypeRoleGet gettype, const std::vector<int>& skillTypeIndexes);
  // The reference table that EditorJsonFormat writes.
  static IODataSetting EditorReference();
};

using IODatasetting = IODataSetting::IODatasetting;
using IODataSettingRole = IODataSetting::IODataSettingRole;
using IODataSettingSkill = IODataSetting::IODataSettingSkill;
using IODataSettingDayCheck = IODataSetting::IODataSettingDayCheck;
using IODataSettingGift = IODataSetting::IODataSettingGift;

// Turns the writer's \uXXXX escapes of non-ASCII characters back into UTF-8 characters.
std::string UnescapeNonAscii(const std::string& json);

}  // namespace game
