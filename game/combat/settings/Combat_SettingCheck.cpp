// What a combat settings table must hold for its readers: they index it without checks, so a
// short array is refused when the table is read, never met as an index past the end; and every
// number lies in a range in which a round is fought inside the arena's walls and ends.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/SettingsRange.h"
#include "game/boot/SettingsValidation.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/progression/TypeDiv.h"

namespace game {

namespace {

// One LevelRandCount row per division.
constexpr size_t kDivisions = static_cast<size_t>(TypeDiv::王者) + 1;
// The weights of a row together: a bot's level is one draw below their sum.
constexpr long long kMostWeights = 1000000000;
// Life, damage and attack values of items and vehicles, far below an int's end.
constexpr int kMostPoints = 1000000;

const char* kChance = "a chance from 0 to 1";

// "1 value", "3 values".
std::string Count(size_t n, const char* thing) { return engine::Str(n, " ", thing, n == 1 ? "" : "s"); }

template <class T>
std::string Pair(const std::vector<T>& pair, const std::string& member) {
  if (pair.size() >= 2) return "";
  return engine::Str(member, " holds ", Count(pair.size(), "value"), " where a [min, max] pair needs 2");
}

std::string PerLevel(const std::vector<float>& values, size_t levels, const std::string& member) {
  if (values.size() >= levels) return "";
  return engine::Str(member, " holds ", Count(values.size(), "value"), " where the ", levels,
                     " bot levels of AISetting.LevelRandCount need one each");
}

// The keys read, in order, as ascending cumulative bounds of one draw in [0, 1].
std::string Bounds(const std::map<std::string, float>& dict, const std::vector<std::string>& keys,
                   const std::string& member) {
  float last = 0;
  std::string lastKey;
  for (const std::string& key : keys) {
    auto it = dict.find(key);
    if (it == dict.end()) return member + " has no entry \"" + key + "\"";
    if (std::string fault = SettingsRange(member)
                                .Of("[\"" + key + "\"]", it->second, 0.0f, 1.0f, "a bound of a draw from 0 to 1")
                                .fault();
        !fault.empty())
      return fault;
    if (it->second < last)
      return engine::Str(member, "[\"", key, "\"] is ", it->second, ", below [\"", lastKey, "\"] ", last,
                         ": the entries ", "are cumulative bounds and must not fall");
    last = it->second;
    lastKey = key;
  }
  return "";
}

std::string CheckAI(const Combat_SettingDataAI& a) {
  const std::string ai = "Combat_Setting.AISetting.";
  for (std::string fault :
       {Pair(a.AttackDistance, ai + "AttackDistance"), Pair(a.BehaviorStayTime, ai + "BehaviorStayTime"),
        Pair(a.BehaviorNormalTime, ai + "BehaviorNormalTime")})
    if (!fault.empty()) return fault;
  if (a.LevelRandCount.size() < kDivisions)
    return engine::Str(ai, "LevelRandCount holds ", Count(a.LevelRandCount.size(), "row"), " where the ", kDivisions,
                       " divisions need one each");
  size_t levels = 0;
  for (size_t row = 0; row < a.LevelRandCount.size(); ++row) {
    const std::vector<int>& weights = a.LevelRandCount[row];
    const std::string member = engine::Str(ai, "LevelRandCount[", row, "]");
    long long sum = 0;
    for (int w : weights) {
      if (w < 0) return engine::Str(member, " holds the weight ", w, "; a weight cannot be below 0");
      sum += w;
    }
    if (sum == 0) return member + " has weights summing to 0: no bot level can be drawn";
    if (sum > kMostWeights)
      return engine::Str(member, " has weights summing to ", sum, ", more than ", kMostWeights,
                         ": a bot's level is drawn below their sum");
    levels = std::max(levels, weights.size());
  }
  for (std::string fault : {PerLevel(a.LevelPercent, levels, ai + "LevelPercent"),
                            PerLevel(a.LevelSkillPercent, levels, ai + "LevelSkillPercent"),
                            PerLevel(a.LevelAttackPercent, levels, ai + "LevelAttackPercent")})
    if (!fault.empty()) return fault;
  const char* behaviour = "seconds a bot keeps a behaviour; a longer one leaves it standing through the round";
  SettingsRange r(ai);
  r.Each("AttackDistance", a.AttackDistance, 0.0f, 50.0f,
         "world units a bot keeps from its target; the arena is 48 wide")
      .Each("BehaviorStayTime", a.BehaviorStayTime, 0.0f, 60.0f, behaviour)
      .Each("BehaviorNormalTime", a.BehaviorNormalTime, 0.0f, 60.0f, behaviour)
      .Each("LevelPercent", a.LevelPercent, 0.0f, 1.0f, kChance)
      .Each("LevelSkillPercent", a.LevelSkillPercent, 0.0f, 1.0f, kChance)
      .Each("LevelAttackPercent", a.LevelAttackPercent, 0.0f, 1.0f, kChance)
      .Of("FindPointMaxY", a.FindPointMaxY, 0.0f, 100.0f, "the height in world units a bot heads for at most")
      .Of("AttackNpcOrItemPer", a.AttackNpcOrItemPer, 0.0f, 1.0f, kChance);
  return r.fault();
}

std::string CheckMotion(const Combat_settingData& s) {
  const char* push = "a harder push throws fighters through the arena's walls";
  SettingsRange r("Combat_Setting.");
  r.Of("ForceSetting.ForceAttackHurt", s.ForceSetting.ForceAttackHurt, 0, Combat_Setting::kMostForce, push)
      .Of("ForceSetting.ForceAttackHit", s.ForceSetting.ForceAttackHit, 0, Combat_Setting::kMostForce, push)
      .Of("ForceSetting.ForceDead", s.ForceSetting.ForceDead, 0, Combat_Setting::kMostForce, push)
      .Of("MoveSetting.JumpForce", s.MoveSetting.JumpForce, 0.0f, Combat_Setting::kMostJumpForce,
          "a stronger jump carries fighters over the arena's walls")
      .Of("MoveSetting.MoveSpeed", s.MoveSetting.MoveSpeed, 1.0f, Combat_Setting::kMostMoveSpeed,
          "world units a second; faster fighters walk through the arena's walls");
  const Combat_SettingDataCamera& c = s.CameraSetting;
  const char* offset = "world units from the fighter";
  r.Of("CameraSetting.Seting_RotateXSpeed", c.Seting_RotateXSpeed, -1000.0f, 1000.0f, "the camera's turn rate")
      .Of("CameraSetting.Seting_RotateY", c.Seting_RotateY, -90.0f, 90.0f, "the camera's pitch in degrees")
      .Of("CameraSetting.Setting_Distance", c.Setting_Distance, 0.0f, 100.0f,
          "world units from the camera to what it looks at")
      .Of("CameraSetting.Setting_TargetPosOffSet.x", c.Setting_TargetPosOffSet.x, -100.0f, 100.0f, offset)
      .Of("CameraSetting.Setting_TargetPosOffSet.y", c.Setting_TargetPosOffSet.y, -100.0f, 100.0f, offset)
      .Of("CameraSetting.Setting_TargetPosOffSet.z", c.Setting_TargetPosOffSet.z, -100.0f, 100.0f, offset);
  return r.fault();
}

std::string CheckItems(const Combat_SettingItem& i) {
  const std::string item = "Combat_Setting.ItemSetting.";
  for (std::string fault : {Pair(i.ItemHPPercent, item + "ItemHPPercent"),
                            Bounds(i.CountItemTypePercent, {"Obs_ForceUp", "Obs_HitUp"}, item + "CountItemTypePercent"),
                            Bounds(i.CountItemBrokeEffectTypePercent, {"AddHP", "BigBoom", "LittleBoom"},
                                   item + "CountItemBrokeEffectTypePercent")})
    if (!fault.empty()) return fault;
  const char* multiple = "a multiple of BaseItemAttackValue";
  const char* share = "a share of the arena's points, from 0 to 1";
  SettingsRange r(item);
  r.Each("ItemHPPercent", i.ItemHPPercent, 0.0f, 100.0f, "a multiple of the base role Attack")
      .Of("BoomBigHurtPercent", i.BoomBigHurtPercent, 0.0f, 100.0f, multiple)
      .Of("BoomLittleHurtPercent", i.BoomLittleHurtPercent, 0.0f, 100.0f, multiple)
      .Of("AddHPPercent", i.AddHPPercent, 0.0f, 100.0f, multiple)
      .Of("CreateObsCountPer", i.CreateObsCountPer, 0.0f, 1.0f, share)
      .Of("BuildCountPer", i.BuildCountPer, 0.0f, 1.0f, share)
      .Of("BaseItemAttackValue", i.BaseItemAttackValue, 0.0f, static_cast<float>(kMostPoints), "an item's attack")
      .Of("ObsHurtPercent", i.ObsHurtPercent, 0.0f, 100.0f, multiple);
  return r.fault();
}

std::string CheckVehicles(const Combat_SettingNPC& n) {
  const std::string npc = "Combat_Setting.NPCSetting.";
  for (std::string fault : {Pair(n.AttackValue, npc + "AttackValue"), Pair(n.HPValue, npc + "HPValue"),
                            Pair(n.AttackTimer, npc + "AttackTimer"), Pair(n.ShotTimer, npc + "ShotTimer"),
                            Pair(n.AttackDistance, npc + "AttackDistance")})
    if (!fault.empty()) return fault;
  const char* seconds = "seconds between a vehicle's turns";
  SettingsRange r(npc);
  r.Each("AttackValue", n.AttackValue, 0, kMostPoints, "the damage of a vehicle's shot")
      .Each("HPValue", n.HPValue, 1, kMostPoints, "a vehicle's life")
      .Each("AttackTimer", n.AttackTimer, 0.0f, 600.0f, seconds)
      .Each("ShotTimer", n.ShotTimer, 0.0f, 600.0f, seconds)
      .Each("AttackDistance", n.AttackDistance, 0.0f, 200.0f, "world units a vehicle looks for targets within");
  return r.fault();
}

}  // namespace

std::string Combat_Setting::Check(const Combat_settingData& s) {
  for (std::string fault :
       {CheckAI(s.AISetting), CheckMotion(s), CheckItems(s.ItemSetting), CheckVehicles(s.NPCSetting)})
    if (!fault.empty()) return fault;
  return "";
}

namespace {
// The start-up refuses a document whose fight cannot be read, before the menu; arena-config
// check says the same.
[[maybe_unused]] const bool kRegistered =
    SettingsValidation::Game().Register("Combat_Setting", [](const engine::Json& document) -> std::string {
      try {
        return Combat_Setting::Check(engine::FromJson<Combat_SettingData>(document).Combat_Setting);
      } catch (const engine::JsonFieldError& e) {
        return e.what();
      }
    });
}  // namespace

}  // namespace game
