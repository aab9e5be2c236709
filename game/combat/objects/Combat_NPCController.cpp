#include "game/combat/objects/Combat_NPCController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

ARENA_COMPONENT(Combat_NPCController) {}

void Combat_NPCController::DeleteNPC(Combat_BaseNPC* npc) {
  std::erase_if(NPCs, [npc](const engine::ObjectRef<Combat_BaseNPC>& n) { return n.get() == npc; });
  if (npc) engine::Object::Destroy(npc->gameObject());
}

}  // namespace game
