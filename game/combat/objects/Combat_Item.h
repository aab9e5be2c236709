#pragma once
// An arena item (tree, building, glass, obstacle): a combat object of kind Item with no team.
// What a hit does to it and what it does when it breaks belong to each kind of item; these
// are the values the objects around it read.
#include "game/combat/core/Combat_BaseOBJ.h"
#include "game/combat/effects/SelfEffectData.h"
#include "game/combat/objects/Combat_ItemTypes.h"

namespace game {

class Combat_Item : public Combat_BaseOBJ {
 public:
  float currentHP = 0;  // dead at 0 or below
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
  bool isGlass = false;  // shattered by any fighter that comes within ColTriDistance
  float glassColCheckTimer = 0;

  bool IsDead() const override { return currentHP <= 0; }
  int GetTeam() const override { return -1; }
  Combat_OBJType GetOBJType() const override { return Combat_OBJType::Item; }
  // Trees, buildings and glass break; obstacles do not.
  bool IsBreakable() const {
    return ItemType == Combat_ItemType::Broke_Effect || ItemType == Combat_ItemType::Broke_Static;
  }
};

}  // namespace game
