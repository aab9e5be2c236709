#pragma once
// Walking, jumping and knock-back of a combat object. Walking moves the transform; jumps and
// pushes are one-step forces on the object's physics body, so how far they carry depends on
// the body's mass and drag.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/core/CombatTypes.h"

namespace game {

class Combat_Base_MoveComponent : public engine::Component {
 public:
  // Turn to face the walking and jumping direction and the source of an AwayTarget push.
  bool LookDir = true;
  float JumpForce = 1000;
  float MoveSpeed = 8;            // world units per second
  engine::Vector3 direction;      // unit length and horizontal, or zero
  engine::Vector3 jumpDirection;  // walking direction when the last jump began
  engine::ObjectRef<engine::Rigidbody> rigidbody;
  // While above zero the object counts as airborne (just jumped).
  float jumpwaitTimer = 0;
  bool isGround = false;
  bool IS_OPEN_JUMP = true;

  // Finds the physics body and initialises, when added to its object.
  void Awake() override;

  virtual void Init() = 0;
  virtual void CheckIsGrounded();
  // The ground rays touch something.
  bool TouchesGround() const;
  virtual void WhenLand();
  virtual void WhenMove() = 0;
  virtual void WhenBreakMove() = 0;
  virtual void WhenJump() = 0;

  // One physics step of walking, and of drifting through the air.
  void UpdateMove();
  void UpdateJump();
  // Walks along the horizontal part of `Dir` (its length does not matter).
  void Move(engine::Vector3 Dir);
  void BreakMove();
  // False when jumping is off, a jump has just begun, or the last ground test found nothing or
  // the ground has gone from under the feet since (a throw that began after that test).
  bool Jump();
  void LookToDir(engine::Vector3 dir);
  // One push; `pos` is the source of an AwayTarget push and ignored by the others.
  void AddForce(Combat_ForcePushType t, int force, engine::Vector3 pos);

  // The jump's airborne time, and the ground rays: length, start above the feet, spread.
  static constexpr float kJumpWait = 0.3f;
  static constexpr float kGroundRay = 0.1f;
  static constexpr float kGroundRayLift = 0.05f;
  static constexpr float kGroundRaySpread = 0.25f;
};

}  // namespace game
