#include "game/combat/core/Combat_BaseNPC.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

ARENA_COMPONENT(Combat_BaseNPC) {
  type.Base<Combat_BaseOBJ>();
  type.Field("Team", &Combat_BaseNPC::Team);
  type.Field("MaxHP", &Combat_BaseNPC::MaxHP);
  type.Field("CurrentHP", &Combat_BaseNPC::CurrentHP);
  type.Field("AttackValue", &Combat_BaseNPC::AttackValue);
}

}  // namespace game
