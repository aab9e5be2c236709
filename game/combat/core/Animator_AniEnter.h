#pragma once
// The state hook of the fight's animation controllers: each state that stands for a
// CombatRoleState carries one, and entering the state hands that value to the combat object
// of the animator's scene object.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Animator_AniEnter : public engine::StateMachineBehaviour {
 public:
  CombatRoleState RoleState = CombatRoleState::Idle;
  engine::ObjectRef<Combat_BaseOBJ> baseobj;
  // The animator's object has no combat object: not looked for again.
  bool isnullOBJ = false;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo) override;
};

}  // namespace game
