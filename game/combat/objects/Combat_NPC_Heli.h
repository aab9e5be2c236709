#pragma once
// A helicopter: it hovers where it was placed with both rotors turning, and like a tank picks
// a fighter now and then, turns its whole body towards it and shells it. Destroyed, it breaks
// into flying pieces with a big explosion and its rotors stop.
//
// Template: the rotors and the muzzle sit inside the whole model (the last direct child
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

class Combat_NPC_Heli : public Combat_BaseNPC {
 public:
  SelfEffectData beginShotEffectData;
  engine::ObjectRef<engine::GameObject> beginShotEffect;
  engine::ObjectRef<engine::Transform> bulletPos;
  engine::ObjectRef<engine::GameObject> rotor;
  engine::ObjectRef<engine::GameObject> rotor2;
  engine::ObjectRef<Combat_WarNPC_DamageComponent> damageComponent;
  float shottimer = 2;
  float looktimer = 1;
  float lookSpeed = 2;
  engine::ObjectRef<Combat_BaseRole> targetRole;

  void Init() override;
  // The rotors always; choosing, aiming and firing while the round is played.
  void Update() override;

  void HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* npc, bool isHit) override;
  void HurtByItem(Combat_Item* item, Combat_ForcePushType type, int force, bool isHit) override;
  void TriByItem(Combat_Item* item) override;

  static constexpr float kRotorSpeed = 1400;  // degrees per second
};

}  // namespace game
