#pragma once
// The numbers of a settings document held to the ranges their readers can play with, so that
// every member's check says a fault the same way: "Combat_Setting.MoveSetting.MoveSpeed is
// 1e+30, outside 1 to 12: faster fighters walk through the arena's walls".
//
//   SettingsRange r("Combat_Setting.MoveSetting.");
//   r.Of("MoveSpeed", m.MoveSpeed, 1.0f, 12.0f, "faster fighters walk through the arena's walls");
//   return r.fault();   // the first number outside its range, or ""
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace game {

class SettingsRange {
 public:
  // `prefix` goes before every name given to Of ("GameSetting.", "GameSetting.ModeSetting[2].").
  explicit SettingsRange(std::string prefix) : prefix_(std::move(prefix)) {}

  // Notes `value` when it lies outside [low, high] and no earlier number did.
  template <class T>
  SettingsRange& Of(const std::string& name, T value, T low, T high, const char* why) {
    if (fault_.empty() && !(low <= value && value <= high))
      fault_ = engine::Str(prefix_, name, " is ", value, ", outside ", low, " to ", high, ": ", why);
    return *this;
  }
  // Each element of a list, named "NAME[i]".
  template <class List, class T>
  SettingsRange& Each(const std::string& name, const List& values, T low, T high, const char* why) {
    for (size_t i = 0; i < values.size() && fault_.empty(); ++i)
      Of(engine::Str(name, "[", i, "]"), values[i], low, high, why);
    return *this;
  }

  // The first number outside its range, named with the prefix; "" when all were in range.
  const std::string& fault() const { return fault_; }

 private:
  std::string prefix_;
  std::string fault_;
};

}  // namespace game
