#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/fighter/Combat_ActionRole.h"

namespace game {

ARENA_COMPONENT(Combat_ActionRole_MovementComponet) { type.Base<Combat_BaseRole_MoveComponent>(); }

void Combat_ActionRole_MovementComponet::Init() {
  Combat_BaseRole_MoveComponent::Init();
  animator.Reset(GetComponent<engine::Animator>());
  role.Reset(GetComponent<Combat_ActionRole>());
}

void Combat_ActionRole_MovementComponet::WhenMove() {
  if (animator && !animator->GetBool("Jumping")) animator->SetBool("Moving", true);
}

void Combat_ActionRole_MovementComponet::WhenBreakMove() {
  if (animator) animator->SetBool("Moving", false);
}

void Combat_ActionRole_MovementComponet::WhenJump() {
  Combat_BaseRole_MoveComponent::WhenJump();
  if (!animator) return;
  animator->SetBool("Jumping", true);
  animator->SetBool("Moving", false);
  animator->Play("Jump");
}

void Combat_ActionRole_MovementComponet::WhenLand() {
  if (!role || role->state != CombatRoleState::Jump) return;
  Combat_BaseRole_MoveComponent::WhenLand();
  if (animator) animator->SetBool("Jumping", false);
}

}  // namespace game
