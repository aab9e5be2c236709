#pragma once
// A fighter's damage: values from the match controller (fighter against fighter with the
// target's defence), reports to it with the floating number over the fighter's head, the
// hurt effect on every hit and no swing or breaking.
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"

namespace game {

class Combat_BaseRole_DamageComponent : public Combat_Base_DamageComponent {
 public:
  engine::ObjectRef<Combat_BaseRole> baserole;

  void Init() override;
  bool HurtByPlayer(Combat_BaseRole* attackRole, bool isHit, bool hardHurt, int skillIndex) override;
  void DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) override;
  void DoHurtByItemLogic(Combat_Item* attackItem, int hurtvalue) override;
  void DoHurtByNPCLogic(Combat_BaseNPC* attackNPC, int hurtvalue) override;
  bool GetIsDead() override;
  void WhenHurt() override {}
  void WhenHit() override {}
  void WhenDead() override {}
  void WhenBroke() override {}
  void BrokeOver() override {}

  // Where the floating number of a hit rises from, above the fighter's position.
  static constexpr float kTextHeight = 2.3f;

 private:
  engine::Vector3 TextPos() const;
};

}  // namespace game
