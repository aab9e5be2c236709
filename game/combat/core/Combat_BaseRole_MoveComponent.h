#pragma once
// A fighter's walking and jumping, scheduled by its state: walking steps while Moving,
// drifting steps while Jump, nothing otherwise (so the ground test rests while a fighter
// idles, strikes or reels).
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
