#include "game/combat/objects/Combat_Item.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

ARENA_COMPONENT(Combat_Item) {
  type.Base<Combat_BaseOBJ>();
  type.Field("currentHP", &Combat_Item::currentHP);
  type.Field("AttackValue", &Combat_Item::AttackValue);
  type.Field("ItemType", &Combat_Item::ItemType);
  type.Field("ColTriDistance", &Combat_Item::ColTriDistance);
  type.Field("ObsAniSpeed", &Combat_Item::ObsAniSpeed);
  type.Field("ObsForce", &Combat_Item::ObsForce);
  type.Field("desType", &Combat_Item::desType);
  type.Field("isGlass", &Combat_Item::isGlass);
}

}  // namespace game
