#include "game/combat/control/Combat_UI_Joy.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/control/HumanInput.h"

namespace game {

ARENA_COMPONENT(Combat_UI_Joy) { type.Field("cameraFollow", &Combat_UI_Joy::cameraFollow); }

void Combat_UI_Joy::Awake() { joy.Reset(GetComponent<engine::Joystick>()); }

void Combat_UI_Joy::Update() {
  if (!joy || !cameraFollow || !HumanInput::Accepted()) return;
  cameraFollow->SetCameraRotateValue({joy->Horizontal(), joy->Vertical()});
}

}  // namespace game
