#include "game/combat/objects/Combat_ItemController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

ARENA_COMPONENT(Combat_ItemController) {}

void Combat_ItemController::DeleteItem(Combat_Item* item) {
  std::erase_if(Items, [item](const engine::ObjectRef<Combat_Item>& i) { return i.get() == item; });
  if (item) engine::Object::Destroy(item->gameObject());
}

std::vector<Combat_BaseOBJ*> Combat_ItemController::GetAliveItem() const {
  std::vector<Combat_BaseOBJ*> out;
  for (const auto& ref : Items)
    if (Combat_Item* item = ref.get(); item && item->IsBreakable() && !item->IsDead()) out.push_back(item);
  return out;
}

Combat_BaseOBJ* Combat_ItemController::GetRandItem() const {
  const std::vector<Combat_BaseOBJ*> alive = GetAliveItem();
  if (alive.empty()) return nullptr;
  return alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))];
}

}  // namespace game
