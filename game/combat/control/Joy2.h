#pragma once
// Feeds a stick's deflection into two named virtual input axes. Under the usual names the
// values pass through, small tilts raised to 0.45; under other names they are smoothed
// and amplified.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Joystick.h"

namespace game {

class Joy2 : public engine::Component {
 public:
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  engine::ObjectRef<engine::Joystick> joy;
  float curver = 0, curhor = 0;

  // Replaces any axes registered under its names by its own.
  void Awake() override;
  void Update() override;

  static constexpr float kLeast = 0.45f;
  static constexpr float kSmoothing = 0.125f;
  static constexpr float kGain = 1.8f;
};

}  // namespace game
