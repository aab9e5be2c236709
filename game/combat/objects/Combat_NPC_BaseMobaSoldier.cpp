/*
 * Guards a soldier's actions and hits by its `state` and leaves the work to the components that
 * Init adds. Move, StopMove and Attack check the state before they drive those components. A hit
 * goes to the damage component first, and its answer selects Dead or Hurt in HurtReaction.
 * TriByItem turns an item's effect into a push or a HurtByItem. No method here leads out of Dead.
 */
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_AttackComponet.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_DamageComponent.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_MoveComponent.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "game/combat/settings/Combat_Setting.h"

namespace game {

ARENA_COMPONENT(Combat_NPC_BaseMobaSoldier) {
  type.Base<Combat_BaseNPC>();
  type.Field("attackDistance", &Combat_NPC_BaseMobaSoldier::attackDistance);
  type.Field("findDistance", &Combat_NPC_BaseMobaSoldier::findDistance);
  type.Field("attackWaitTime", &Combat_NPC_BaseMobaSoldier::attackWaitTime);
  type.Field("followTargetTime", &Combat_NPC_BaseMobaSoldier::followTargetTime);
  type.Field("MoveSpeedPer", &Combat_NPC_BaseMobaSoldier::MoveSpeedPer);
  type.Field("isShooter", &Combat_NPC_BaseMobaSoldier::isShooter);
  type.Field("bulletPos", &Combat_NPC_BaseMobaSoldier::bulletPos);
  type.Field("beginShotEffectObj", &Combat_NPC_BaseMobaSoldier::beginShotEffectObj);
  type.Field("attackWaitTimer", &Combat_NPC_BaseMobaSoldier::attackWaitTimer);
}

void Combat_NPC_BaseMobaSoldier::Init() {
  engine::GameObject* go = gameObject();
  movementComponet.Reset(go->AddComponent<Combat_BaseMobaSoldier_MoveComponent>());
  damageComponent.Reset(go->AddComponent<Combat_BaseMobaSoldier_DamageComponent>());
  attackComponent.Reset(go->AddComponent<Combat_BaseMobaSoldier_AttackComponet>());
  // The AI is added last, when the three component references above are already set.
  go->AddComponent<Combat_NPC_BaseMobaSoldier_AI>();
}

void Combat_NPC_BaseMobaSoldier::Update() {
  // The timer may end slightly below 0: with 0.01 left, a frame of 0.016 gives -0.006. Attack
  // therefore tests for above 0, not for equality.
  if (attackWaitTimer > 0) attackWaitTimer -= engine::Time::deltaTime();
}

// ---- Actions

void Combat_NPC_BaseMobaSoldier::Move(engine::Vector3 dir) {
  // In any other state, such as Attack or Hurt, the request is dropped, so walking cannot cut
  // those short.
  if (state != CombatRoleState::Idle && state != CombatRoleState::Moving) return;
  movementComponet->Move(dir);
  state = CombatRoleState::Moving;
}

void Combat_NPC_BaseMobaSoldier::StopMove() {
  if (state == CombatRoleState::Dead) return;
  // Only Moving falls back to Idle. An Attack or Hurt state is kept, although the movement itself
  // is still broken off.
  if (state == CombatRoleState::Moving) state = CombatRoleState::Idle;
  movementComponet->BreakMove();
}

bool Combat_NPC_BaseMobaSoldier::Attack() {
  // Attack is not among the refused states, so a soldier still in it can strike again once the
  // wait has run out.
  if (state == CombatRoleState::Jump || state == CombatRoleState::Skill || state == CombatRoleState::Hurt ||
      state == CombatRoleState::Dead || attackWaitTimer > 0)
    return false;
  // StopMove would also set the state to Idle, and the attack component would then no longer see
  // that the soldier was moving.
  if (state == CombatRoleState::Moving) movementComponet->BreakMove();
  // The wait runs from the start of the strike, not from its end.
  attackWaitTimer = attackWaitTime;
  // The attack component reads the state the soldier was in.
  attackComponent->Attack();
  state = CombatRoleState::Attack;
  return true;
}

void Combat_NPC_BaseMobaSoldier::AttackMove(int force) {
  // Death is the only bar here; the push needs no Attack state. The position stays empty because a
  // Forward push has no source to point away from.
  if (state == CombatRoleState::Dead) return;
  movementComponet->AddForce(Combat_ForcePushType::Forward, force, {});
}

// ---- Hits

void Combat_NPC_BaseMobaSoldier::HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) {
  // A dead soldier takes no further damage and no push. The test comes first because HurtReaction
  // would otherwise set the state again.
  if (state == CombatRoleState::Dead) return;
  const bool dead = damageComponent->HurtByPlayer(role, isHit, false, skillIndex);
  HurtReaction(role->transform(), dead, isHit);
}

void Combat_NPC_BaseMobaSoldier::HurtByNPC(Combat_BaseNPC* npc, bool isHit) {
  if (state == CombatRoleState::Dead) return;
  const bool dead = damageComponent->HurtByNPC(npc, isHit, false);
  HurtReaction(npc->transform(), dead, isHit);
}

// The push type and force are ignored: HurtReaction takes the strength from ForceSetting and
// always pushes away from the item, so `isHit` is what the caller can influence.
void Combat_NPC_BaseMobaSoldier::HurtByItem(Combat_Item* item, Combat_ForcePushType, int, bool isHit) {
  if (state == CombatRoleState::Dead) return;
  const bool dead = damageComponent->HurtByItem(item, isHit, false);
  HurtReaction(item->transform(), dead, isHit);
}

void Combat_NPC_BaseMobaSoldier::HurtReaction(const engine::Transform* attacker, bool dead, bool isHit) {
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  // The push of a fatal hit is the default; a survivor's replaces it below.
  int push = force.ForceDead;
  if (dead) {
    state = CombatRoleState::Dead;
  } else {
    // This overrides Idle, Moving and Attack alike, so a hit interrupts whatever the soldier was
    // doing and Move and Attack refuse until the state changes.
    state = CombatRoleState::Hurt;
    push = isHit ? force.ForceAttackHit : force.ForceAttackHurt;
  }
  movementComponet->AddForce(Combat_ForcePushType::AwayTarget, push, attacker->position());
}

void Combat_NPC_BaseMobaSoldier::TriByItem(Combat_Item* item) {
  // Breaking glass does not touch soldiers.
  if (item->isGlass || state == CombatRoleState::Dead) return;
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  // The kinds exclude each other. Obs_ForceUp only pushes: no damage, and the state stays as it
  // was. Obs_HitUp and LittleBoom count as light hits with `isHit` false, BigBoom as a heavy one
  // with true. An item that breaks with AddHP matches no branch and leaves the soldier alone.
  if (item->ItemType == Combat_ItemType::Obs_ForceUp)
    movementComponet->AddForce(Combat_ForcePushType::Up, item->ObsForce, item->transform()->position());
  else if (item->ItemType == Combat_ItemType::Obs_HitUp)
    HurtByItem(item, Combat_ForcePushType::Up, item->ObsForce, false);
  else if (item->Explodes(Combat_ItemBrokeEffectType::LittleBoom))
    HurtByItem(item, Combat_ForcePushType::AwayTarget, force.ForceAttackHurt, false);
  else if (item->Explodes(Combat_ItemBrokeEffectType::BigBoom))
    HurtByItem(item, Combat_ForcePushType::AwayTarget, force.ForceAttackHit, true);
}

}  // namespace game
