#pragma once
// The damage pipeline of a combat object: a hit's value is reported to its owner (the match
// controller for fighters, the object itself for items and NPCs), then the hurt effect, the
// swing, and the reaction or the fall follow. `hardHurt` takes the damage without a reaction.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseRole;
class Combat_BaseNPC;
class Combat_Item;
class Combat_BrokeComponent;

class Combat_Base_DamageComponent : public engine::Component {
 public:
  // Subclasses set these in their Init before calling the base Init.
  bool IS_OPEN_HURT_EFFECT = false;  // the hurt effect on every hit
  bool IS_OPEN_SHAKE = false;        // a swing about the forward axis on every hit
  bool IS_OPEN_BROKE = false;        // on the fall, break into pieces instead of the death reaction
  SelfEffectData hurtEffectData;
  float shakeTimer = 0;
  bool shakeTop = false;  // swinging towards -SHAKE_MaxZ
  float SHAKE_Time = 0.25f;
  float SHAKE_MaxZ = 6;
  float SHAKE_Speed = 100;  // degrees per second
  float rotz = 0;
  engine::ObjectRef<Combat_BrokeComponent> BrokeComponent;
  bool isBroke = false;

  // Initialises when added to its object; the pieces report the end of breaking by the
  // message "BrokeOver".
  void Awake() override;
  // The swing, once per frame.
  void Update() override;

  virtual void Init();
  // Each returns true when the object is dead after the hit. The base forms serve NPCs and
  // items: a hit on one already dead reports nothing.
  virtual bool HurtByPlayer(Combat_BaseRole* attackRole, bool isHit, bool hardHurt, int skillIndex);
  virtual bool HurtByNPC(Combat_BaseNPC* npc, bool isHit, bool hardHurt);
  virtual bool HurtByItem(Combat_Item* item, bool isHit, bool hardHurt);
  virtual void DoHurtByPlayerLogic(Combat_BaseRole* attackRole, int hurtvalue) = 0;
  virtual void DoHurtByItemLogic(Combat_Item* attackItem, int hurtvalue) = 0;
  virtual void DoHurtByNPCLogic(Combat_BaseNPC* attackNPC, int hurtvalue) = 0;
  virtual bool GetIsDead() = 0;
  virtual void WhenHurt() = 0;
  virtual void WhenHit() = 0;
  virtual void WhenDead() = 0;
  virtual void WhenBroke() = 0;
  virtual void BrokeOver() = 0;

  // After the damage is reported: effect, swing, then the fall or the reaction. True when dead.
  bool CheckDead(bool isHit, bool hardHurt);

  static constexpr float kHurtEffectTime = 0.3f;

 private:
  void ApplySwing();
};

}  // namespace game
