#pragma once
// A tower: it stands where it was placed, now and then picks any enemy fighter or NPC within
// its range, turns its turret towards it and fires at a fixed rhythm. Its range, rhythm, team,
// life and damage are its template's; it ignores items.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_MobaTower_DamageComponent;

class Combat_NPC_MobaTower : public Combat_BaseNPC {
 public:
  SelfEffectData beginShotEffectData;
  engine::ObjectRef<engine::GameObject> beginShotEffect;
  engine::ObjectRef<engine::Transform> bulletPos;
  engine::ObjectRef<engine::GameObject> turret;
  engine::ObjectRef<Combat_MobaTower_DamageComponent> damageComponent;
  float attckDistance = 0;            // detection range
  float shotTime = 0;                 // seconds between shots
  std::vector<float> findAttackTime;  // [min, max] seconds between choices of target
  float findAttackTimer = 0;
  float shotTimer = 0;
  engine::ObjectRef<Combat_BaseOBJ> target;
  float lookSpeed = 50;

  void Init() override;
  // Choosing, aiming and firing, while the round is played and the tower stands.
  void Update() override;

  void HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* npc, bool isHit) override;
  void HurtByItem(Combat_Item* item, Combat_ForcePushType type, int force, bool isHit) override;
  void TriByItem(Combat_Item*) override {}

  // It aims this far above its target.
  static constexpr float kAimLift = 2;
};

}  // namespace game
