/*
 * Lends the tank's timers, target, turret and muzzle to NPCGunnery, which changes the timers and
 * target in place, and forwards hits to the damage component attached in Init. The tank itself
 * only decides whether a frame counts as play.
 */
#include "game/combat/objects/Combat_NPC_Tank.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_WarNPC_DamageComponent.h"
#include "game/combat/objects/NPCGunnery.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_NPC_Tank) {
  type.Base<Combat_BaseNPC>();
  type.Field("beginShotEffect", &Combat_NPC_Tank::beginShotEffect);
  type.Field("bulletPos", &Combat_NPC_Tank::bulletPos);
  type.Field("turret", &Combat_NPC_Tank::turret);
  type.Field("shottimer", &Combat_NPC_Tank::shottimer);
  type.Field("looktimer", &Combat_NPC_Tank::looktimer);
  type.Field("lookSpeed", &Combat_NPC_Tank::lookSpeed);
}

void Combat_NPC_Tank::Init() {
  damageComponent.Reset(gameObject()->AddComponent<Combat_WarNPC_DamageComponent>());
  beginShotEffectData = Effect_Controller::CreateSelfEffectData(transform(), beginShotEffect.get());
  // Hit points, shell damage and both timers are replaced here, so template values for them do not
  // last beyond this call.
  NPCGunnery::DrawVehicle(this, {looktimer, shottimer, lookSpeed, targetRole});
}

void Combat_NPC_Tank::Update() {
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming || IsDead()) return;
  // Without a turret nothing is turned, but targets are still chosen and shells still leave along
  // the muzzle.
  NPCGunnery::KeepWatch(this, {looktimer, shottimer, lookSpeed, targetRole}, turret ? turret->transform() : nullptr,
                        beginShotEffectData, bulletPos.get());
}

void Combat_NPC_Tank::HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) {
  if (damageComponent) damageComponent->HurtByPlayer(role, isHit, true, skillIndex);
}

void Combat_NPC_Tank::HurtByNPC(Combat_BaseNPC* npc, bool isHit) {
  if (damageComponent) damageComponent->HurtByNPC(npc, isHit, true);
}

// The push type and force are dropped here, which is why a blast costs life without moving the
// tank.
void Combat_NPC_Tank::HurtByItem(Combat_Item* item, Combat_ForcePushType, int, bool isHit) {
  if (damageComponent) damageComponent->HurtByItem(item, isHit, true);
}

void Combat_NPC_Tank::TriByItem(Combat_Item* item) { Combat_WarNPC_DamageComponent::ItemReaction(this, item); }

}  // namespace game
