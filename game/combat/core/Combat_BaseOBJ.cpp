#include "game/combat/core/Combat_BaseOBJ.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

ARENA_COMPONENT(Combat_BaseOBJ) {}

void Combat_BaseOBJ::OnAnimatorEnterState(CombatRoleState rolestate) { state = rolestate; }

}  // namespace game
