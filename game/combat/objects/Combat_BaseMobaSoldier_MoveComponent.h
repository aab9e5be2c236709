#pragma once
// A soldier's walking: the base step on every fixed step while the soldier walks, at the
// fight's walking speed times its own factor; the animator's "Moving" follows.
#include "engine/anim/Animator.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_Base_MoveComponent.h"

namespace game {

class Combat_NPC_BaseMobaSoldier;

class Combat_BaseMobaSoldier_MoveComponent : public Combat_Base_MoveComponent {
 public:
  engine::ObjectRef<Combat_NPC_BaseMobaSoldier> basenpc;
  engine::ObjectRef<engine::Animator> animator;

  void Init() override;
  void FixedUpdate() override;
  void WhenLand() override {}
  void WhenMove() override;
  void WhenBreakMove() override;
  void WhenJump() override {}
};

}  // namespace game
