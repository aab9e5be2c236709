#pragma once
// A fighter's walking and jumping, scheduled by its state: walking steps while Moving,
// drifting steps while Jump, and in every other state the ground test alone, so a fighter can
// jump as soon as it stands on the ground (also right after it spawns) and not from the air
// an obstacle threw it into.
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/core/Combat_Base_MoveComponent.h"

namespace game {

class Combat_BaseRole_MoveComponent : public Combat_Base_MoveComponent {
 public:
  engine::ObjectRef<Combat_BaseRole> baserole;

  void Init() override;
  void FixedUpdate() override;
  // Lands only while the fighter is in its jump.
  void WhenLand() override;
  void WhenMove() override {}
  void WhenBreakMove() override {}
  // The jump sound, for the human.
  void WhenJump() override;
};

}  // namespace game
