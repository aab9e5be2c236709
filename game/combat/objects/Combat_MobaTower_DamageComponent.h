#pragma once
// The damage of a tower: hits cost it hit points and show the number and the hurt effect; it
// neither swings nor breaks. On the last hit it goes up in its big explosion, which is left
// standing in the world for its time while the tower itself leaves the NPC list and the arena.
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseNPC;

class Combat_MobaTower_DamageComponent : public Combat_Base_DamageComponent {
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
  void WhenDead() override;
  // Breaking is off for towers: never reached.
  void WhenBroke() override {}
  void BrokeOver() override {}

  static constexpr float kBigBoomTime = 0.9f;

 private:
  void LoseHP(int hurtvalue);
};

}  // namespace game
