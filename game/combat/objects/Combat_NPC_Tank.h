#pragma once
// A tank: it stands where it was placed and, every few seconds, picks a fighter within a
// drawn range, turns its turret towards it and shells it at its own rhythm. Its life and the
// damage of its shells are drawn from the fight's settings; destroyed, it breaks into flying
// pieces with a big explosion.
//
// Template: the turret and the muzzle sit inside the whole model (the last direct child
// without "Effect" in its name), the loose pieces beside it, the children "Effect_BigBoom"
// and "Effect_Hurt".
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_WarNPC_DamageComponent;

class Combat_NPC_Tank : public Combat_BaseNPC {
 public:
  SelfEffectData beginShotEffectData;
  engine::ObjectRef<engine::GameObject> beginShotEffect;  // muzzle flash
  engine::ObjectRef<engine::Transform> bulletPos;         // muzzle
  engine::ObjectRef<engine::GameObject> turret;
  engine::ObjectRef<Combat_WarNPC_DamageComponent> damageComponent;
  float shottimer = 2;  // seconds to the next shot
  float looktimer = 1;  // seconds to the next choice of target
  float lookSpeed = 5;
  engine::ObjectRef<Combat_BaseRole> targetRole;

  void Init() override;
  // Choosing, aiming and firing, while the round is played and the tank stands.
  void Update() override;

  // Vehicles are never pushed and play no reaction.
  void HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* npc, bool isHit) override;
  void HurtByItem(Combat_Item* item, Combat_ForcePushType type, int force, bool isHit) override;
  void TriByItem(Combat_Item* item) override;
};

}  // namespace game
