#include "game/combat/objects/Combat_BaseMobaSoldier_MoveComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/settings/Combat_Setting.h"

namespace game {

ARENA_COMPONENT(Combat_BaseMobaSoldier_MoveComponent) { type.Base<Combat_Base_MoveComponent>(); }

void Combat_BaseMobaSoldier_MoveComponent::Init() {
  basenpc.Reset(GetComponent<Combat_NPC_BaseMobaSoldier>());
  animator.Reset(GetComponent<engine::Animator>());
  const float per = basenpc ? basenpc->MoveSpeedPer : 1;
  MoveSpeed = Combat_Setting::Setting().MoveSetting.MoveSpeed * per;
}

void Combat_BaseMobaSoldier_MoveComponent::FixedUpdate() {
  if (basenpc && basenpc->state == CombatRoleState::Moving) UpdateMove();
}

void Combat_BaseMobaSoldier_MoveComponent::WhenMove() {
  if (animator) animator->SetBool("Moving", true);
}

void Combat_BaseMobaSoldier_MoveComponent::WhenBreakMove() {
  if (animator) animator->SetBool("Moving", false);
}

}  // namespace game
