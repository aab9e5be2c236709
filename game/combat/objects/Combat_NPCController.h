#pragma once
// The arena's NPC spawner: once, at the match start, it places one randomly chosen NPC
// template (soldier, tank, helicopter, tower) on every obstacle point that the item spawner
// left free, so items and NPCs never share a point. It keeps the list of every NPC, in
// creation order, which the world registry reads. Template 0 (a hovering helicopter) stands
// 2 units above its point.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/core/Combat_BaseNPC.h"

namespace game {

class Combat_NPCController : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::Template>> NPCPrefabs;
  std::vector<engine::ObjectRef<Combat_BaseNPC>> NPCs;
  std::vector<engine::ObjectRef<engine::Transform>> NPCPointers;

  // Takes the item spawner's leftover obstacle points and places the NPCs; after the items.
  void Init();
  void CreateNPC();
  // Removes the NPC from the list and destroys its object (a vehicle whose pieces have
  // fallen, a fallen tower; soldiers stay).
  void DeleteNPC(Combat_BaseNPC* npc);

  static constexpr float kTemplate0Lift = 2;
};

}  // namespace game
