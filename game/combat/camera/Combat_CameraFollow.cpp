#include "game/combat/camera/Combat_CameraFollow.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/combat/settings/Combat_Setting.h"

namespace game {

ARENA_COMPONENT(Combat_CameraFollow) {
  type.Field("Seting_RotateXSpeed", &Combat_CameraFollow::Seting_RotateXSpeed);
  type.Field("Seting_RotateYSpeed", &Combat_CameraFollow::Seting_RotateYSpeed);
  type.Field("Seting_RotateY", &Combat_CameraFollow::Seting_RotateY);
  type.Field("Setting_RotateYMinLimit", &Combat_CameraFollow::Setting_RotateYMinLimit);
  type.Field("Setting_RotateYMaxLimit", &Combat_CameraFollow::Setting_RotateYMaxLimit);
  type.Field("Setting_Distance", &Combat_CameraFollow::Setting_Distance);
  type.Field("Setting_TargetPosOffSet", &Combat_CameraFollow::Setting_TargetPosOffSet);
}

engine::ObjectRef<engine::Transform> Combat_CameraFollow::FollowTarget;

ARENA_PROCESS_RESET("the follow camera's target") { Combat_CameraFollow::FollowTarget.Reset(); }

void Combat_CameraFollow::Awake() {
  try {
    const Combat_SettingDataCamera& c = Combat_Setting::Setting().CameraSetting;
    Seting_RotateXSpeed = c.Seting_RotateXSpeed;
    Seting_RotateY = c.Seting_RotateY;
    Setting_RotateYMinLimit = c.Setting_RotateYMinLimit;
    Setting_RotateYMaxLimit = c.Setting_RotateYMaxLimit;
    Setting_Distance = c.Setting_Distance;
    Setting_TargetPosOffSet = c.Setting_TargetPosOffSet;
  } catch (const std::exception&) {
    // Logged by the settings; the registry ends the round that cannot be fought.
  }
}

void Combat_CameraFollow::Start() {
  const engine::Vector3 e = transform()->eulerAngles();
  rotateValue = {e.y, e.x};
}

void Combat_CameraFollow::SetCameraRotateValue(engine::Vector2 vec) {
  rotateValue.y = 0;
  rotateValue.x += Seting_RotateXSpeed * vec.x * kTurnPerSecond * engine::Time::deltaTime();
}

void Combat_CameraFollow::LateUpdate() {
  engine::Transform* target = FollowTarget.get();
  if (!target) return;
  const engine::Vector3 look = target->position() + Setting_TargetPosOffSet;
  rotateValue.y = Seting_RotateY;
  const engine::Quaternion rotation = engine::Quaternion::Euler(Seting_RotateY, rotateValue.x, 0);
  transform()->SetRotation(rotation);
  transform()->SetPosition(look + rotation * engine::Vector3(0, 0, -Setting_Distance));
}

}  // namespace game
