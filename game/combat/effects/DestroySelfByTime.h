#pragma once
// Destroys its own object once its timer has run out (one-off effects, stray bullets).
#include "engine/core/Component.h"

namespace game {

class DestroySelfByTime : public engine::Component {
 public:
  float timer = 1;

  void Set(float Time) { timer = Time; }
  void Update() override;
};

}  // namespace game
