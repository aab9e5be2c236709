#pragma once
// A soldier's damage: hits cost it hit points and show the number and the hurt effect; a hit
// sets the animator's "Hurt", the last one "Dead". It neither swings nor breaks.
#include "engine/anim/Animator.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"

namespace game {

class Combat_NPC_BaseMobaSoldier;

class Combat_BaseMobaSoldier_DamageComponent : public Combat_Base_DamageComponent {
 public:
  engine::ObjectRef<Combat_NPC_BaseMobaSoldier> baseNpc;
  engine::ObjectRef<engine::Animator> animator;

  void Init() override;
  void DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) override;
  void DoHurtByItemLogic(Combat_Item* attackItem, int hurtvalue) override;
  void DoHurtByNPCLogic(Combat_BaseNPC* attackNPC, int hurtvalue) override;
  bool GetIsDead() override;
  void WhenHurt() override;
  void WhenHit() override;
  void WhenDead() override;
  void WhenBroke() override {}
  void BrokeOver() override {}
  // The hurt animation is over: back to idle unless fallen.
  void OnAniHurtOverEvent();

 private:
  void LoseHP(int hurtvalue);
  void Trigger(const char* name);
  // The hurt reaction of a light or heavy hit, begun afresh.
  void Reel();
};

}  // namespace game
