#pragma once
// The match camera: behind and above the human's fighter at a fixed distance and pitch,
// turning only about the vertical axis, by the camera stick. It snaps to its place each
// frame after everything has moved; there is no smoothing and no wall test.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class Combat_CameraFollow : public engine::Component {
 public:
  // The fighter followed; set by the spawner whenever the human's fighter is made.
  static engine::ObjectRef<engine::Transform> FollowTarget;
  static void SetTarget(engine::Transform* target) { FollowTarget.Reset(target); }

  float Seting_RotateXSpeed = 200;
  float Seting_RotateYSpeed = 200;
  float Seting_RotateY = 10;
  float Setting_RotateYMinLimit = -50;
  float Setting_RotateYMaxLimit = 50;
  float Setting_Distance = 10;
  engine::Vector3 Setting_TargetPosOffSet;
  engine::Vector2 rotateValue;  // x: yaw in degrees; y: pitch in use
  engine::Vector2 currentTouchPos;

  // Copies the camera settings (a faulty document leaves the values here; it is reported
  // where the fight starts).
  void Awake() override;
  void Start() override;
  // Turn input from the camera stick, once a frame: degrees by the frame's length.
  void SetCameraRotateValue(engine::Vector2 vec);
  void LateUpdate() override;

  // The yaw turned per second at full tilt is the speed factor times this: 0.02 of it a
  // frame at 60 frames a second, the same turn on a slower or faster screen.
  static constexpr float kTurnPerSecond = 0.02f * 60;
};

}  // namespace game
