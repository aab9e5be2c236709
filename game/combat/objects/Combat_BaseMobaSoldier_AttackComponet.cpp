#include "game/combat/objects/Combat_BaseMobaSoldier_AttackComponet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/NPCGunnery.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_BaseMobaSoldier_AttackComponet) {}

void Combat_BaseMobaSoldier_AttackComponet::Awake() {
  Init();
  RegisterHandler("OnAniAttackTriEvent", [this](const engine::EventArgs& e) { OnAniAttackTriEvent(e); });
  RegisterHandler("OnAniAttackEffectEvent", [this](const engine::EventArgs&) { OnAniAttackEffectEvent(); });
  RegisterHandler("OnAniShotEvent", [this](const engine::EventArgs&) { OnAniShotEvent(); });
  RegisterHandler("OnAniAttackOverEvent", [this](const engine::EventArgs&) { OnAniAttackOverEvent(); });
  RegisterHandler("OnAniAttackMoveEvent", [this](const engine::EventArgs& e) { OnAniAttackMoveEvent(e); });
}

void Combat_BaseMobaSoldier_AttackComponet::Init() {
  baseNpc.Reset(GetComponent<Combat_NPC_BaseMobaSoldier>());
  animator.Reset(GetComponent<engine::Animator>());
  if (!baseNpc) return;
  if (baseNpc->isShooter)
    beginShotEffect = Effect_Controller::CreateSelfEffectData(transform(), baseNpc->beginShotEffectObj.get());
  else
    slashEffect = Effect_Controller::CreateSelfEffectData(transform(), "Effect_Slash");
}

void Combat_BaseMobaSoldier_AttackComponet::Attack() {
  if (!baseNpc || !animator) return;
  if (baseNpc->state != CombatRoleState::Idle && baseNpc->state != CombatRoleState::Moving) return;
  // An end left over from an attack a hurt cut short would end this one as it starts, and the
  // soldier would stay attacking with no attack playing to finish it.
  animator->ResetTrigger("AttackOver");
  animator->SetTrigger("Attack");
}

void Combat_BaseMobaSoldier_AttackComponet::OnAniAttackTriEvent(const engine::EventArgs& e) {
  if (!baseNpc || baseNpc->state != CombatRoleState::Attack) return;
  const StrikeString strike = StrikeString::Parse(e.stringParameter, 0, 0);
  if (!strike.strikes) return;
  // An NPC's strikes are always light, whatever the clip says.
  if (Combat_Controller* world = Combat_Controller::Instance())
    world->DoColCheck(baseNpc.get(), strike.type, strike.distance, strike.angle, false, false, -1);
}

void Combat_BaseMobaSoldier_AttackComponet::OnAniAttackEffectEvent() {
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(slashEffect, kSlashTime, false);
}

void Combat_BaseMobaSoldier_AttackComponet::OnAniShotEvent() {
  if (baseNpc) NPCGunnery::Fire(beginShotEffect, baseNpc->bulletPos.get(), baseNpc.get());
}

void Combat_BaseMobaSoldier_AttackComponet::OnAniAttackOverEvent() {
  if (animator) animator->SetTrigger("AttackOver");
  if (baseNpc && baseNpc->state != CombatRoleState::Dead) baseNpc->state = CombatRoleState::Idle;
}

void Combat_BaseMobaSoldier_AttackComponet::OnAniAttackMoveEvent(const engine::EventArgs& e) {
  if (baseNpc) baseNpc->AttackMove(e.intParameter);
}

}  // namespace game
