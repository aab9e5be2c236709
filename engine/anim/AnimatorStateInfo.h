#pragma once
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

// What an Animator is playing: a state and how far into it.
class AnimatorStateInfo {
 public:
  AnimatorStateInfo() = default;
  AnimatorStateInfo(const AnimatorState* state, float normalizedTime)
      : state_(state), normalizedTime_(normalizedTime) {}

  bool IsName(std::string_view name) const { return state_ && state_->name == name; }
  bool IsTag(std::string_view tag) const { return state_ && state_->tag == tag; }
  // The state's name; empty when nothing plays.
  const std::string& name() const;
  const std::string& tag() const;
  // Passes through the clip so far: the whole part counts loops (and keeps counting past 1 on a
  // clip that does not loop), the fraction is the place in the current pass.
  float normalizedTime() const { return normalizedTime_; }
  // Seconds of one pass at the state's speed.
  float length() const;
  float speed() const { return state_ ? state_->speed : 1.0f; }
  bool loop() const { return state_ && state_->clip.loop; }
  bool valid() const { return state_ != nullptr; }

 private:
  const AnimatorState* state_ = nullptr;
  float normalizedTime_ = 0.0f;
};

inline const std::string& AnimatorStateInfo::name() const {
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

inline const std::string& AnimatorStateInfo::tag() const {
  static const std::string kNone;
  return state_ ? state_->tag : kNone;
}

inline float AnimatorStateInfo::length() const {
  if (!state_) return 0.0f;
  return state_->speed > 0.0f ? state_->clip.length / state_->speed : state_->clip.length;
}

}  // namespace engine
