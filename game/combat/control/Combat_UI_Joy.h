#pragma once
// The camera stick: once per frame, while the round is on and the human stands, its
// deflection turns the follow camera. At a desktop the camera keys turn it while the stick rests.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Joystick.h"
#include "game/combat/camera/Combat_CameraFollow.h"

namespace game {

class Combat_UI_Joy : public engine::Component {
 public:
  engine::ObjectRef<engine::Joystick> joy;
  engine::ObjectRef<Combat_CameraFollow> cameraFollow;
  engine::Vector2 LastPos;

  void Awake() override;
  void Update() override;
};

}  // namespace game
