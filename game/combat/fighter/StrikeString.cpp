#include "game/combat/fighter/StrikeString.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A plain decimal number ("3", "-2.5", ".5"): no exponent, no hex, nothing after it.
std::optional<float> Decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The clips and strike texts already warned of.
std::set<std::pair<std::string, std::string>>& StrikeStringWarned() {
  static std::set<std::pair<std::string, std::string>> warned;
  return warned;
}

std::optional<int> Whole(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

StrikeString StrikeString::Parse(std::string_view text, float offsetDistance, float offsetAngle) {
  StrikeString r;
  std::optional<std::string_view> hitType;
  auto spoil = [&](std::string why) {
    r.strikes = false;
    r.error = std::move(why);
    return r;
  };
  while (!text.empty()) {
    const size_t semi = text.find(';');
    const std::string_view pair = Trim(text.substr(0, semi));
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    // "a=1;;b=2" or a closing ";" leaves an empty piece, which says nothing.
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return spoil("the pair \"" + std::string(pair) + "\" has no \"=\"");
    const std::string_view key = Trim(pair.substr(0, eq)), value = Trim(pair.substr(eq + 1));
    if (key == "HitType") {
      hitType = value;
    } else if (key == "Distance" || key == "Angle") {
      const std::optional<float> n = Decimal(value);
      if (!n) return spoil(std::string(key) + " \"" + std::string(value) + "\" is not a decimal number");
      (key == "Distance" ? r.distance : r.angle) = *n + (key == "Distance" ? offsetDistance : offsetAngle);
    } else if (key == "IsHit") {
      const std::optional<int> n = Whole(value);
      if (!n) return spoil("IsHit \"" + std::string(value) + "\" is not a whole number");
      r.isHit = *n == 1;
    }
  }
  if (hitType == "Circle") {
    r.type = Combat_ColCheckType::Circle;
    r.strikes = true;
  } else if (hitType == "Sector") {
    r.type = Combat_ColCheckType::Sector;
    r.strikes = true;
  }
  return r;
}

StrikeString StrikeString::OfEvent(const std::string& text, float offsetDistance, float offsetAngle,
                                   const engine::Animator* animator, const engine::GameObject& fighter) {
  StrikeString strike = Parse(text, offsetDistance, offsetAngle);
  if (!strike.error.empty()) {
    const std::string clip = animator ? animator->GetCurrentAnimatorStateInfo(0).name() : "";
    // Every fighter plays the same clips many times a round: the first time tells enough.
    if (StrikeStringWarned().insert({clip, text}).second)
      engine::Log::Warning(
          engine::Str("Strike of clip \"", clip, "\" on ", fighter.name(), " skipped: \"", text, "\": ", strike.error));
  }
  return strike;
}

ARENA_PROCESS_RESET("the strikes warned of") { StrikeStringWarned().clear(); }

float StrikeString::ReachOfState(const engine::AnimatorController& controller, std::string_view state,
                                 std::string_view eventName, float offsetDistance) {
  const int index = controller.FindState(state);
  if (index < 0) return 0;
  float reach = 0;
  for (const engine::AnimationEvent& e : controller.states()[static_cast<size_t>(index)].clip.events) {
    if (e.functionName != eventName) continue;
    const StrikeString strike = Parse(e.args.stringParameter, offsetDistance, 0);
    if (strike.strikes) reach = std::max(reach, strike.distance);
  }
  return reach;
}

float StrikeReaches::Of(const engine::AnimatorController& controller, std::string_view state,
                        std::string_view eventName, float offsetDistance) {
  if (&controller != controller_ || offsetDistance != offset_) {
    controller_ = &controller;
    offset_ = offsetDistance;
    known_.clear();
  }
  for (const auto& [name, reach] : known_)
    if (name == state) return reach;
  known_.emplace_back(std::string(state), StrikeString::ReachOfState(controller, state, eventName, offsetDistance));
  return known_.back().second;
}

}  // namespace game
