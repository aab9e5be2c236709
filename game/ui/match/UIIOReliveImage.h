#pragma once
// The revival countdown over the match: the seconds left until the human stands up again,
// and a shadow that darkens the screen a moment after the fall.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIIOReliveImage : public engine::Component {
 public:
  engine::ObjectRef<engine::Text> txtReliveTime;
  engine::ObjectRef<engine::Image> imgBGShadow;
  float DelayShowTime = 1;
  float DelayShowTimer = 0;
  bool isShowing = false;

  // The human fell and stands up after `timer` seconds.
  void Relive(float timer);
  // The whole seconds left, truncated.
  void UpdateReliveTimerText(float timer);
  void Hide();

  void FixedUpdate() override;
};

}  // namespace game
