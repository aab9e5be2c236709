#include "game/combat/core/Combat_Base_MoveComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

namespace game {

ARENA_COMPONENT(Combat_Base_MoveComponent) {
  type.Field("LookDir", &Combat_Base_MoveComponent::LookDir);
  type.Field("JumpForce", &Combat_Base_MoveComponent::JumpForce);
  type.Field("MoveSpeed", &Combat_Base_MoveComponent::MoveSpeed);
  type.Field("isGround", &Combat_Base_MoveComponent::isGround);
}

void Combat_Base_MoveComponent::Awake() {
  rigidbody.Reset(GetComponent<engine::Rigidbody>());
  Init();
}

void Combat_Base_MoveComponent::Move(engine::Vector3 Dir) {
  direction = engine::Vector3(Dir.x, 0, Dir.z).normalized();
  WhenMove();
}

void Combat_Base_MoveComponent::BreakMove() {
  direction = engine::Vector3::zero();
  WhenBreakMove();
}

void Combat_Base_MoveComponent::LookToDir(engine::Vector3 dir) {
  // Along nothing there is no way to face: the object keeps its heading.
  if (dir.sqrMagnitude() == 0) return;
  transform()->SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
}

bool Combat_Base_MoveComponent::Jump() {
  if (!IS_OPEN_JUMP || jumpwaitTimer > 0 || !isGround) return false;
  isGround = TouchesGround();
  if (!isGround) return false;
  WhenJump();
  if (rigidbody) rigidbody->AddForce(engine::Vector3::up() * JumpForce, engine::ForceMode::Force);
  jumpwaitTimer = kJumpWait;
  jumpDirection = direction;
  return true;
}

void Combat_Base_MoveComponent::AddForce(Combat_ForcePushType t, int force, engine::Vector3 pos) {
  engine::Transform* self = transform();
  const float f = static_cast<float>(force);
  engine::Vector3 push;
  switch (t) {
    case Combat_ForcePushType::Forward:
      push = self->forward() * f;
      break;
    case Combat_ForcePushType::Back:
      push = -self->forward() * f;
      break;
    case Combat_ForcePushType::Up:
      push = self->up() * f;
      break;
    case Combat_ForcePushType::AwayTarget: {
      const engine::Vector3 own = self->position();
      const engine::Vector3 source(pos.x, own.y, pos.z);
      if (LookDir) LookToDir((source - own).normalized());
      push = (own - source).normalized() * f;
      break;
    }
  }
  if (rigidbody) rigidbody->AddForce(push, engine::ForceMode::Force);
}

void Combat_Base_MoveComponent::UpdateMove() {
  CheckIsGrounded();
  if (direction.x == 0 && direction.z == 0) return;
  if (LookDir) LookToDir(direction);
  transform()->Translate(direction * MoveSpeed * engine::Time::fixedDeltaTime(), engine::Space::World);
}

void Combat_Base_MoveComponent::UpdateJump() {
  if (!IS_OPEN_JUMP) return;
  CheckIsGrounded();
  if (jumpDirection.x == 0 && jumpDirection.z == 0) return;
  if (LookDir) LookToDir(jumpDirection);
  transform()->Translate(jumpDirection * MoveSpeed * engine::Time::fixedDeltaTime(), engine::Space::World);
}

void Combat_Base_MoveComponent::CheckIsGrounded() {
  if (!IS_OPEN_JUMP) return;
  if (jumpwaitTimer > 0) {
    isGround = false;
    jumpwaitTimer -= engine::Time::deltaTime();
    return;
  }
  isGround = TouchesGround();
  // Every grounded step, not only the one that lands.
  if (isGround) WhenLand();
}

bool Combat_Base_MoveComponent::TouchesGround() const {
  const engine::Vector3 p = transform()->position();
  const float lift = kGroundRayLift, s = kGroundRaySpread;
  const engine::Vector3 starts[] = {
      {p.x, p.y + lift, p.z}, {p.x + s, p.y + lift, p.z + s}, {p.x - s, p.y + lift, p.z - s}};
  for (const engine::Vector3& from : starts)
    if (engine::Physics::Raycast(from, engine::Vector3::down(), kGroundRay)) return true;
  return false;
}

void Combat_Base_MoveComponent::WhenLand() { jumpDirection = engine::Vector3::zero(); }

}  // namespace game
