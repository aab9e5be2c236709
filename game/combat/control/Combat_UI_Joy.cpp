#include "game/combat/control/Combat_UI_Joy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Input.h"
#include "game/combat/control/HumanInput.h"

namespace game {

ARENA_COMPONENT(Combat_UI_Joy) { type.Field("cameraFollow", &Combat_UI_Joy::cameraFollow); }

void Combat_UI_Joy::Awake() { joy.Reset(GetComponent<engine::Joystick>()); }

void Combat_UI_Joy::Update() {
  if (!joy || !cameraFollow || !HumanInput::Accepted()) return;
  float horizontal = joy->Horizontal();
  if (horizontal == 0) horizontal = engine::Input::GetAxisRaw("CameraTurn");
  cameraFollow->SetCameraRotateValue({horizontal, joy->Vertical()});
}

}  // namespace game
