#include "game/combat/core/Combat_BaseRole_MoveComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/settings/Combat_Setting.h"

namespace game {

ARENA_COMPONENT(Combat_BaseRole_MoveComponent) { type.Base<Combat_Base_MoveComponent>(); }

void Combat_BaseRole_MoveComponent::Init() {
  const Combat_SettingDataMove& move = Combat_Setting::Setting().MoveSetting;
  JumpForce = move.JumpForce;
  MoveSpeed = move.MoveSpeed;
  baserole.Reset(GetComponent<Combat_BaseRole>());
}

void Combat_BaseRole_MoveComponent::FixedUpdate() {
  if (!baserole) return;
  if (baserole->state == CombatRoleState::Moving)
    UpdateMove();
  else if (baserole->state == CombatRoleState::Jump)
    UpdateJump();
  else
    CheckIsGrounded();
}

void Combat_BaseRole_MoveComponent::WhenLand() {
  if (baserole && baserole->state == CombatRoleState::Jump) Combat_Base_MoveComponent::WhenLand();
}

void Combat_BaseRole_MoveComponent::WhenJump() {
  if (baserole && baserole->PlayerIndex == 0) CombatSound::Play("Combat_Jump");
}

}  // namespace game
