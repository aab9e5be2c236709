#include "game/combat/core/Animator_AniEnter.h"

#include "engine/anim/Animator.h"

namespace game {

ARENA_STATE_BEHAVIOUR(Animator_AniEnter) { type.Field("RoleState", &Animator_AniEnter::RoleState); }

void Animator_AniEnter::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  if (isnullOBJ) return;
  if (!baseobj) {
    baseobj.Reset(animator.GetComponent<Combat_BaseOBJ>());
    if (!baseobj) {
      isnullOBJ = true;
      return;
    }
  }
  baseobj->OnAnimatorEnterState(RoleState);
}

}  // namespace game
