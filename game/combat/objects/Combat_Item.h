#pragma once
// An arena item (tree, building, glass, obstacle): a combat object of kind Item with no team.
// Trees, buildings and glass break when struck and may heal or explode as they do; obstacles
// never break and act when their animation raises "OnAniObsEvent". An exploding item and a
// striking obstacle run a circle hit test of their own, and everything it finds reacts to
// the item through TriByItem.
//
// Template: the root carries this component (and, for an obstacle, its Animator); breakable
// items have the effect children "Effect_Hurt", "Effect_HPBroke", "Effect_NormalBroke",
// "Effect_LittleBoom", "Effect_BigBoom" and the piece layout of Combat_BrokeComponent.
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseOBJ.h"
#include "game/combat/effects/SelfEffectData.h"
#include "game/combat/objects/Combat_ItemTypes.h"

namespace game {

class Combat_Item_DamageComponent;

class Combat_Item : public Combat_BaseOBJ {
 public:
  engine::ObjectRef<Combat_Item_DamageComponent> damageComponent;
  // Dead at 0 or below. Breakable items draw theirs when created; obstacles keep the template's.
  float currentHP = 0;
  // Its strength as a source: the damage of its blast or strike, or what it heals.
  float AttackValue = 100;
  Combat_ItemType ItemType = Combat_ItemType::None;
  float ColTriDistance = 5;  // radius of its own circle checks
  float ObsAniSpeed = 1;
  int ObsForce = 300;  // push of an obstacle
  Combat_ItemBrokeEffectType desType = Combat_ItemBrokeEffectType::AddHP;
  SelfEffectData hpBrokeEffectData;
  SelfEffectData normalBrokeEffectData;
  SelfEffectData littleBoomEffectData;
  SelfEffectData bigBoomEffectData;
  bool isGlass = false;  // 1 hit point, shattered by any fighter that comes within ColTriDistance
  float glassColCheckTimer = 0;

  // Creation: the damage component, the hit points and effects of a breakable item, the
  // animation speed of an obstacle, the attack value.
  void Awake() override;
  // The glass's look for fighters, while the round is played.
  void Update() override;

  // The break effect of a spawned building; the effects it will never show are dropped.
  void Init(Combat_ItemBrokeEffectType dest);

  // Only breakable items take hits; items do not move, so the push is ignored.
  void HurtByPlayer(Combat_BaseRole* targetRole, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* targetNPC, bool isHit) override;
  void HurtByItem(Combat_Item* target, Combat_ForcePushType type, int force, bool isHit) override;
  // Another item's blast or strike: obstacles strike items, bombs damage them.
  void TriByItem(Combat_Item* target) override;
  bool IsDead() const override { return currentHP <= 0; }
  int GetTeam() const override { return -1; }
  Combat_OBJType GetOBJType() const override { return Combat_OBJType::Item; }

  // The sound, the blast (heal or explosion) and the effect of the item breaking.
  void BoomEffect();
  // The obstacle's strike, raised by its animation.
  void OnAniObsEvent();

  // Trees, buildings and glass break; obstacles do not.
  bool IsBreakable() const {
    return ItemType == Combat_ItemType::Broke_Effect || ItemType == Combat_ItemType::Broke_Static;
  }
  bool IsObstacle() const { return ItemType == Combat_ItemType::Obs_HitUp || ItemType == Combat_ItemType::Obs_ForceUp; }
  // A breakable item that explodes with `effect` when it breaks.
  bool Explodes(Combat_ItemBrokeEffectType effect) const {
    return ItemType == Combat_ItemType::Broke_Effect && desType == effect;
  }

  static constexpr float kGlassLookTime = 0.3f;
  static constexpr float kStaticBrokeTime = 0.5f;
  static constexpr float kEffectBrokeTime = 0.9f;

 private:
  // The attack value of its type and effect; other items keep the template's.
  void ApplyAttackValue();
  // The circle around the item, `passSelfDead` for a blast of an item that has just broken.
  void ColCheck(bool passSelfDead);
};

}  // namespace game
