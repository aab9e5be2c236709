/*
 * Runs one stage of the fade per fixed step, chosen from alpha and showTimer alone.
 */
#include "game/ui/match/UIIOCueFade.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

ARENA_COMPONENT(UIIOCueFade) {
  type.Field("canvasGroup", &UIIOCueFade::canvasGroup);
  type.Field("showTimer", &UIIOCueFade::showTimer);
  type.Field("speed", &UIIOCueFade::speed);
}

void UIIOCueFade::Awake() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

void UIIOCueFade::FixedUpdate() {
  if (!canvasGroup) return;
  float step = engine::Time::fixedDeltaTime();
  float& alpha = canvasGroup->alpha;
  // Tested first, so the hold time is not spent while fading in.
  if (alpha < 1 && showTimer > 0) {
    alpha += speed * step;
  } else if (showTimer > 0) {
    showTimer -= step;
  } else if (alpha > 0) {
    alpha -= speed * step;
  } else {
    // The last fade step can land below zero; the next show starts from exactly 0.
    alpha = 0;
    gameObject()->SetActive(false);
  }
}

}  // namespace game
