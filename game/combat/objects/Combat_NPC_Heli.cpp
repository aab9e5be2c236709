/*
 * Spins the rotors itself and leaves choosing, aiming and firing to NPCGunnery, which works on
 * this object's timers and target through references, so they persist between frames. Hits go to
 * the damage component attached in Init; without it they are ignored.
 */
#include "game/combat/objects/Combat_NPC_Heli.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_WarNPC_DamageComponent.h"
#include "game/combat/objects/NPCGunnery.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_NPC_Heli) {
  type.Base<Combat_BaseNPC>();
  type.Field("beginShotEffect", &Combat_NPC_Heli::beginShotEffect);
  type.Field("bulletPos", &Combat_NPC_Heli::bulletPos);
  type.Field("rotor", &Combat_NPC_Heli::rotor);
  type.Field("rotor2", &Combat_NPC_Heli::rotor2);
  type.Field("shottimer", &Combat_NPC_Heli::shottimer);
  type.Field("looktimer", &Combat_NPC_Heli::looktimer);
  type.Field("lookSpeed", &Combat_NPC_Heli::lookSpeed);
}

void Combat_NPC_Heli::Init() {
  damageComponent.Reset(gameObject()->AddComponent<Combat_WarNPC_DamageComponent>());
  beginShotEffectData = Effect_Controller::CreateSelfEffectData(transform(), beginShotEffect.get());
  // The draw overwrites both timers, whatever the template gave them. lookSpeed is handed over by
  // value and keeps its setting.
  NPCGunnery::DrawVehicle(this, {looktimer, shottimer, lookSpeed, targetRole});
}

void Combat_NPC_Heli::Update() {
  // Death is tested before the rotors and the round state after them, so the rotors also turn
  // while no round is being played.
  if (IsDead()) return;
  const float dt = engine::Time::deltaTime();
  // Either rotor may be absent. A frame of 0.02 seconds turns each by 28 degrees about its own
  // vertical axis.
  for (engine::GameObject* r : {rotor.get(), rotor2.get()})
    if (r) r->transform()->Rotate({0, kRotorSpeed * dt, 0}, engine::Space::Self);
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return;
  NPCGunnery::KeepWatch(this, {looktimer, shottimer, lookSpeed, targetRole}, transform(), beginShotEffectData,
                        bulletPos.get());
}

void Combat_NPC_Heli::HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) {
  if (damageComponent) damageComponent->HurtByPlayer(role, isHit, true, skillIndex);
}

void Combat_NPC_Heli::HurtByNPC(Combat_BaseNPC* npc, bool isHit) {
  if (damageComponent) damageComponent->HurtByNPC(npc, isHit, true);
}

// The push type and force are not passed on; only the item and the hit flag reach the damage
// component.
void Combat_NPC_Heli::HurtByItem(Combat_Item* item, Combat_ForcePushType, int, bool isHit) {
  if (damageComponent) damageComponent->HurtByItem(item, isHit, true);
}

// A damaging item comes back from ItemReaction through HurtByItem above.
void Combat_NPC_Heli::TriByItem(Combat_Item* item) { Combat_WarNPC_DamageComponent::ItemReaction(this, item); }

}  // namespace game
