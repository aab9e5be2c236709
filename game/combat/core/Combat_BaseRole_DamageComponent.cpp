#include "game/combat/core/Combat_BaseRole_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "game/match/IOGamingController.h"
#include "game/platform/Vibration.h"

namespace game {

ARENA_COMPONENT(Combat_BaseRole_DamageComponent) { type.Base<Combat_Base_DamageComponent>(); }

void Combat_BaseRole_DamageComponent::Init() {
  IS_OPEN_HURT_EFFECT = true;
  Combat_Base_DamageComponent::Init();
  baserole.Reset(GetComponent<Combat_BaseRole>());
}

bool Combat_BaseRole_DamageComponent::GetIsDead() { return baserole && baserole->IsDead(); }

engine::Vector3 Combat_BaseRole_DamageComponent::TextPos() const {
  return transform()->position() + engine::Vector3(0, kTextHeight, 0);
}

bool Combat_BaseRole_DamageComponent::HurtByPlayer(Combat_BaseRole* attackRole, bool isHit, bool hardHurt,
                                                   int skillIndex) {
  IOGamingController* gc = IOGamingController::Instance();
  const int self = attackRole->PlayerIndex, target = baserole->PlayerIndex;
  const int value =
      skillIndex == -1 ? gc->GetNormalAttackValue(self, target) : gc->GetSkillAttackValue(self, target, skillIndex);
  DoHurtByPlayerLogic(attackRole, value);
  return CheckDead(isHit, hardHurt);
}

void Combat_BaseRole_DamageComponent::DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) {
  if (attackRole->PlayerIndex == 0 || baserole->PlayerIndex == 0) Vibration::Short();
  IOGamingController::Instance()->PlayerHurt(attackRole->PlayerIndex, baserole->PlayerIndex, hurtvalue, TextPos());
}

void Combat_BaseRole_DamageComponent::DoHurtByItemLogic(Combat_Item*, int hurtvalue) {
  if (baserole->PlayerIndex == 0) Vibration::Short();
  IOGamingController::Instance()->PlayerHurt(baserole->PlayerIndex, hurtvalue, TextPos());
}

void Combat_BaseRole_DamageComponent::DoHurtByNPCLogic(Combat_BaseNPC*, int hurtvalue) {
  IOGamingController::Instance()->PlayerHurt(baserole->PlayerIndex, hurtvalue, TextPos());
}

}  // namespace game
