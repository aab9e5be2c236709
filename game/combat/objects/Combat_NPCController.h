#pragma once
// The arena's NPC spawner: it keeps the list of every NPC, which the world registry reads.
// It places no NPCs yet, so the list starts empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseNPC.h"

namespace game {

class Combat_NPCController : public engine::Component {
 public:
  std::vector<engine::ObjectRef<Combat_BaseNPC>> NPCs;

  // Removes the NPC from the list and destroys its object.
  void DeleteNPC(Combat_BaseNPC* npc);
};

}  // namespace game
