// What a combat settings table must hold for its readers: they index it without checks, so a
// short array is refused when the table is read, never met as an index past the end.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/SettingsValidation.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/progression/TypeDiv.h"

namespace game {

namespace {

// One LevelRandCount row per division.
constexpr size_t kDivisions = static_cast<size_t>(TypeDiv::王者) + 1;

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
    if (it->second < last)
      return engine::Str(member, "[\"", key, "\"] is ", it->second, ", below [\"", lastKey, "\"] ", last,
                         ": the entries ", "are cumulative bounds and must not fall");
    last = it->second;
    lastKey = key;
  }
  return "";
}

}  // namespace

std::string Combat_Setting::Check(const Combat_settingData& s) {
  const std::string ai = "Combat_Setting.AISetting.";
  const Combat_SettingDataAI& a = s.AISetting;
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
    levels = std::max(levels, weights.size());
  }
  for (std::string fault : {PerLevel(a.LevelPercent, levels, ai + "LevelPercent"),
                            PerLevel(a.LevelSkillPercent, levels, ai + "LevelSkillPercent"),
                            PerLevel(a.LevelAttackPercent, levels, ai + "LevelAttackPercent")})
    if (!fault.empty()) return fault;

  const std::string item = "Combat_Setting.ItemSetting.";
  const Combat_SettingItem& i = s.ItemSetting;
  for (std::string fault : {Pair(i.ItemHPPercent, item + "ItemHPPercent"),
                            Bounds(i.CountItemTypePercent, {"Obs_ForceUp", "Obs_HitUp"}, item + "CountItemTypePercent"),
                            Bounds(i.CountItemBrokeEffectTypePercent, {"AddHP", "BigBoom", "LittleBoom"},
                                   item + "CountItemBrokeEffectTypePercent")})
    if (!fault.empty()) return fault;

  const std::string npc = "Combat_Setting.NPCSetting.";
  const Combat_SettingNPC& n = s.NPCSetting;
  for (std::string fault : {Pair(n.AttackValue, npc + "AttackValue"), Pair(n.HPValue, npc + "HPValue"),
                            Pair(n.AttackTimer, npc + "AttackTimer"), Pair(n.ShotTimer, npc + "ShotTimer"),
                            Pair(n.AttackDistance, npc + "AttackDistance")})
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
