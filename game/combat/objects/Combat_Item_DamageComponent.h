#pragma once
// The damage pipeline of an item: hits cost it hit points and show the number; a breakable
// item shows its hurt effect, swings and, on the last hit, breaks into its pieces and plays its
// break effect. When the pieces have fallen away the item spawner removes it. Obstacles take
// no hits (every reaction is off for them).
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"

namespace game {

class Combat_Item;

class Combat_Item_DamageComponent : public Combat_Base_DamageComponent {
 public:
  engine::ObjectRef<Combat_Item> item;

  void Init() override;
  void DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) override;
  void DoHurtByItemLogic(Combat_Item* attackItem, int hurtvalue) override;
  void DoHurtByNPCLogic(Combat_BaseNPC* attackNPC, int hurtvalue) override;
  bool GetIsDead() override;
  void WhenHurt() override {}
  void WhenHit() override {}
  void WhenDead() override {}
  void WhenBroke() override;
  void BrokeOver() override;

 private:
  void LoseHP(int hurtvalue);
};

}  // namespace game
