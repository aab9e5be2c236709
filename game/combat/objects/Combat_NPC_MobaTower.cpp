/*
 * Runs two independent countdowns on each frame of play, one for choosing a target and one for
 * firing, and turns the turret between them. The target is held across frames and replaced at each
 * choice, by nothing when the search finds no one.
 */
#include "game/combat/objects/Combat_NPC_MobaTower.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_MobaTower_DamageComponent.h"
#include "game/combat/objects/NPCGunnery.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_NPC_MobaTower) {
  type.Base<Combat_BaseNPC>();
  type.Field("beginShotEffect", &Combat_NPC_MobaTower::beginShotEffect);
  type.Field("bulletPos", &Combat_NPC_MobaTower::bulletPos);
  type.Field("turret", &Combat_NPC_MobaTower::turret);
  type.Field("attckDistance", &Combat_NPC_MobaTower::attckDistance);
  type.Field("shotTime", &Combat_NPC_MobaTower::shotTime);
  type.Field("findAttackTime", &Combat_NPC_MobaTower::findAttackTime);
  type.Field("findAttackTimer", &Combat_NPC_MobaTower::findAttackTimer);
  type.Field("shotTimer", &Combat_NPC_MobaTower::shotTimer);
  type.Field("lookSpeed", &Combat_NPC_MobaTower::lookSpeed);
}

void Combat_NPC_MobaTower::Init() {
  damageComponent.Reset(gameObject()->AddComponent<Combat_MobaTower_DamageComponent>());
  beginShotEffectData = Effect_Controller::CreateSelfEffectData(transform(), beginShotEffect.get());
}

void Combat_NPC_MobaTower::Update() {
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming || IsDead()) return;
  const float dt = engine::Time::deltaTime();
  // The timer starts at 0 unless the template sets it, so the first frame of play already chooses.
  if (findAttackTimer > 0) {
    findAttackTimer -= dt;
  } else {
    // Without both bounds the timer stays at 0 and a target is chosen every frame.
    findAttackTimer = findAttackTime.size() >= 2 ? engine::Random::Range(findAttackTime[0], findAttackTime[1]) : 0;
    Combat_Controller* world = Combat_Controller::Instance();
    target.Reset(world ? world->GetRandOBJ(this, Combat_GetObjType::RoleAndNPC, false, false, attckDistance) : nullptr);
  }
  if (Combat_BaseOBJ* aim = target.get(); aim && turret) {
    engine::Transform* part = turret->transform();
    // The aim keeps its height difference, so the turret tilts: from height 5 towards a target at
    // height 0 it looks at height 2, 3 units down.
    const engine::Vector3 point = aim->transform()->position() + engine::Vector3(0, kAimLift, 0);
    // At the default speed of 50 a frame of 0.02 seconds gives a factor of 1, the full turn at
    // once; 0.01 seconds gives half of it.
    NPCGunnery::Turn(part, point - part->position(), dt * lookSpeed);
  }
  if (shotTimer > 0) {
    shotTimer -= dt;
    return;
  }
  // The interval restarts even without a target, so a missed shot is not saved up. With 2 seconds
  // between shots, a target chosen half a second into the interval waits about 1.5 seconds.
  shotTimer = shotTime;
  if (target) NPCGunnery::Fire(beginShotEffectData, bulletPos.get(), this);
}

void Combat_NPC_MobaTower::HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) {
  if (damageComponent) damageComponent->HurtByPlayer(role, isHit, true, skillIndex);
}

void Combat_NPC_MobaTower::HurtByNPC(Combat_BaseNPC* npc, bool isHit) {
  if (damageComponent) damageComponent->HurtByNPC(npc, isHit, true);
}

void Combat_NPC_MobaTower::HurtByItem(Combat_Item* item, Combat_ForcePushType, int, bool isHit) {
  if (damageComponent) damageComponent->HurtByItem(item, isHit, true);
}

}  // namespace game
