#pragma once
// The arena's item spawner: it keeps the list of every item that exists, which the world
// registry reads. It places no items yet, so the list starts empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/objects/Combat_Item.h"

namespace game {

class Combat_ItemController : public engine::Component {
 public:
  std::vector<engine::ObjectRef<Combat_Item>> Items;

  // Removes the item from the list and destroys its object.
  void DeleteItem(Combat_Item* item);
  // Every breakable item of the list, in order, that is not dead (possibly none).
  std::vector<Combat_BaseOBJ*> GetAliveItem() const;
  // One of them, uniformly; null when there is none.
  Combat_BaseOBJ* GetRandItem() const;
};

}  // namespace game
