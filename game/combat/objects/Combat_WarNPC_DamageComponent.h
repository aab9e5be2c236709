#pragma once
// The damage of a tank or helicopter: hits cost it hit points, show the number and the hurt
// effect and make it swing; the last one breaks it into flying pieces with a big explosion,
// and once the pieces have fallen away the NPC spawner removes it.
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseNPC;

class Combat_WarNPC_DamageComponent : public Combat_Base_DamageComponent {
 public:
  engine::ObjectRef<Combat_BaseNPC> baseNpc;
  SelfEffectData bigBoomEffectData;  // the child "Effect_BigBoom"

  void Init() override;
  void DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) override;
  void DoHurtByItemLogic(Combat_Item* attackItem, int hurtvalue) override;
  void DoHurtByNPCLogic(Combat_BaseNPC* attackNPC, int hurtvalue) override;
  bool GetIsDead() override;
  void WhenHurt() override {}
  void WhenHit() override {}
  // Breaking is on: the fall is WhenBroke's.
  void WhenDead() override {}
  void WhenBroke() override;
  void BrokeOver() override;

  static constexpr float kBigBoomTime = 0.9f;

  // What an item's blast or strike does to a tank or helicopter: obstacles that strike and
  // bombs damage it; glass, pushes, heals and plain breaks do nothing, nor anything once dead.
  static void ItemReaction(Combat_BaseNPC* npc, Combat_Item* item);

 private:
  void LoseHP(int hurtvalue);
};

}  // namespace game
