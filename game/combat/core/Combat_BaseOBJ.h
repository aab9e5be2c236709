#pragma once
// Everything that takes part in a fight (fighters, items, NPCs, bullets) carries one combat
// object: the contract through which the registry, hit detection and the other objects reach
// it. Its state is whatever its animation controller last entered (Animator_AniEnter); code
// plays states and sets parameters and lets the state follow.
#include "engine/core/Component.h"
#include "game/combat/core/CombatTypes.h"

namespace game {

class Combat_BaseRole;
class Combat_BaseNPC;
class Combat_Item;

class Combat_BaseOBJ : public engine::Component {
 public:
  CombatRoleState state = CombatRoleState::Idle;

  // Struck by fighter `targetRole` (skillIndex -1 for a combo hit, else its own skill slot).
  virtual void HurtByPlayer(Combat_BaseRole* targetRole, bool isHit, int skillIndex) = 0;
  virtual void HurtByNPC(Combat_BaseNPC* targetNPC, bool isHit) = 0;
  // Damaged by an item, with the knock-back to apply.
  virtual void HurtByItem(Combat_Item* target, Combat_ForcePushType type, int force, bool isHit) = 0;
  // An item's blast, strike or touch reached this object; the object decides what it does.
  virtual void TriByItem(Combat_Item* target) = 0;
  virtual bool IsDead() const = 0;
  // -1: no team, everybody's opponent.
  virtual int GetTeam() const = 0;
  virtual Combat_OBJType GetOBJType() const = 0;
  virtual void OnAnimatorEnterState(CombatRoleState rolestate);
};

}  // namespace game
