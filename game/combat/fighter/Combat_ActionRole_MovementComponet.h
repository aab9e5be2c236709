#pragma once
// A fighter's walking and jumping, shown by its animation: "Moving" while it walks,
// "Jumping" from the jump to the landing.
#include "engine/anim/Animator.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseRole_MoveComponent.h"

namespace game {

class Combat_ActionRole;

class Combat_ActionRole_MovementComponet : public Combat_BaseRole_MoveComponent {
 public:
  engine::ObjectRef<engine::Animator> animator;
  engine::ObjectRef<Combat_ActionRole> role;

  void Init() override;
  void WhenMove() override;
  void WhenBreakMove() override;
  void WhenJump() override;
  void WhenLand() override;
};

}  // namespace game
