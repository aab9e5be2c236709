/*
 * Passes the stick's deflection to the match's move event, behind the same input check as the HUD
 * buttons.
 */
#include "game/ui/match/UIIOJoy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/match/IOActionFunc.h"

namespace game {

ARENA_COMPONENT(UIIOJoy) {}

void UIIOJoy::Awake() {
  joy.Reset(gameObject()->GetComponent<engine::Joystick>());
  UIIOGamePanel.Reset(game::UIIOGamePanel::Instance());
}

void UIIOJoy::Update() {
  if (!joy || !game::UIIOGamePanel::AcceptsPlayerInput()) return;
  // Sent for a centred stick too, not only when it moves.
  IOActionFunc::InvokeJoyMove({joy->Vertical(), joy->Horizontal()});
}

}  // namespace game
