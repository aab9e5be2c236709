#include "game/combat/objects/Combat_BaseMobaSoldier_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/core/CombatFlyText.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"

namespace game {

ARENA_COMPONENT(Combat_BaseMobaSoldier_DamageComponent) { type.Base<Combat_Base_DamageComponent>(); }

void Combat_BaseMobaSoldier_DamageComponent::Init() {
  IS_OPEN_HURT_EFFECT = true;
  IS_OPEN_SHAKE = false;
  IS_OPEN_BROKE = false;
  Combat_Base_DamageComponent::Init();
  baseNpc.Reset(GetComponent<Combat_NPC_BaseMobaSoldier>());
  animator.Reset(GetComponent<engine::Animator>());
  RegisterHandler("OnAniHurtOverEvent", [this](const engine::EventArgs&) { OnAniHurtOverEvent(); });
}

void Combat_BaseMobaSoldier_DamageComponent::LoseHP(int hurtvalue) {
  if (!baseNpc) return;
  baseNpc->CurrentHP -= hurtvalue;
  CombatFlyText::Hurt(transform(), hurtvalue);
}

void Combat_BaseMobaSoldier_DamageComponent::DoHurtByPlayerLogic(Combat_BaseRole*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_BaseMobaSoldier_DamageComponent::DoHurtByItemLogic(Combat_Item*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_BaseMobaSoldier_DamageComponent::DoHurtByNPCLogic(Combat_BaseNPC*, int hurtvalue) { LoseHP(hurtvalue); }

bool Combat_BaseMobaSoldier_DamageComponent::GetIsDead() { return !baseNpc || baseNpc->IsDead(); }

void Combat_BaseMobaSoldier_DamageComponent::Trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void Combat_BaseMobaSoldier_DamageComponent::WhenHurt() { Reel(); }
void Combat_BaseMobaSoldier_DamageComponent::WhenHit() { Reel(); }

void Combat_BaseMobaSoldier_DamageComponent::Reel() {
  // The end of a reaction a second hit cut short must not end this one as it starts.
  if (animator) animator->ResetTrigger("HurtOver");
  Trigger("Hurt");
}
void Combat_BaseMobaSoldier_DamageComponent::WhenDead() { Trigger("Dead"); }

void Combat_BaseMobaSoldier_DamageComponent::OnAniHurtOverEvent() {
  Trigger("HurtOver");
  if (baseNpc && baseNpc->state != CombatRoleState::Dead) baseNpc->state = CombatRoleState::Idle;
}

}  // namespace game
