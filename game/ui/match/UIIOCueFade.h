#pragma once
// The fade shared by the match's cues: fade in, hold for showTimer, fade out, then hide.
// A new Show while visible restarts the hold without resetting the alpha.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class UIIOCueFade : public engine::Component {
 public:
  engine::ObjectRef<engine::CanvasGroup> canvasGroup;
  float showTimer = 1;
  float speed = 7;  // alpha per second

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
