/*
 * Turns the points left over by the item spawner into NPCs and keeps their list. Init copies the
 * points and calls CreateNPC, which draws a template for each point and lists the copy; DeleteNPC
 * undoes one entry.
 */
#include "game/combat/objects/Combat_NPCController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_NPCController) { type.Field("NPCPrefabs", &Combat_NPCController::NPCPrefabs); }

void Combat_NPCController::Init() {
  Combat_Controller* world = Combat_Controller::Instance();
  // This is a copy, so the item spawner must have shared out its points by now; later changes to
  // its list do not arrive here.
  if (world && world->itemController) NPCPointers = world->itemController->ItemOtherPoints;
  CreateNPC();
}

void Combat_NPCController::CreateNPC() {
  if (NPCPrefabs.empty()) {
    engine::Log::Warning(engine::Str("The NPC spawner \"", gameObject()->name(), "\" has no NPCPrefabs: none of its ",
                                     NPCPointers.size(), " points gets an NPC"));
    return;
  }
  // Counts the NPCs per template, index for index with NPCPrefabs, for the log line at the end.
  std::vector<int> placed(NPCPrefabs.size(), 0);
  for (const auto& ref : NPCPointers) {
    engine::Transform* point = ref.get();
    if (!point) continue;
    // The upper bound is exclusive: 4 templates give 0 to 3, each a valid index.
    const int k = engine::Random::Range(0, static_cast<int>(NPCPrefabs.size()));
    const engine::AssetRef<engine::Template>& tpl = NPCPrefabs[static_cast<size_t>(k)];
    // The point is given up rather than drawn again, so an empty slot thins out the NPCs.
    if (!tpl) {
      engine::Log::Warning(
          engine::Str("The NPC spawner's template ", k, " is empty; nothing stands on \"", point->GetPath(), "\""));
      continue;
    }
    engine::GameObject* go = engine::Object::Instantiate(*tpl.get());
    auto* npc = go->GetComponent<Combat_BaseNPC>();
    if (!npc) {
      engine::Log::Warning("The NPC template " + tpl.path() + " has no NPC on its root; it is not placed");
      engine::Object::Destroy(go);
      continue;
    }
    NPCs.emplace_back(npc);
    ++placed[static_cast<size_t>(k)];
    // The lift belongs to slot 0, not to a kind of NPC, so reordering NPCPrefabs gives it to
    // another template.
    go->transform()->SetPosition(point->position() + engine::Vector3(0, k == 0 ? kTemplate0Lift : 0, 0));
    go->transform()->SetEulerAngles(point->eulerAngles());
  }
  std::string kinds;
  for (size_t k = 0; k < NPCPrefabs.size(); ++k)
    if (placed[k]) kinds += engine::Str(kinds.empty() ? "" : ", ", placed[k], " ", NPCPrefabs[k].path());
  engine::Log::Info(engine::Str("The NPC spawner placed ", NPCs.size(), " NPCs on ", NPCPointers.size(), " points",
                                kinds.empty() ? "" : ": ", kinds));
}

void Combat_NPCController::DeleteNPC(Combat_BaseNPC* npc) {
  // With a null `npc` this drops the entries whose object is gone and destroys nothing.
  std::erase_if(NPCs, [npc](const engine::ObjectRef<Combat_BaseNPC>& n) { return n.get() == npc; });
  if (npc) engine::Object::Destroy(npc->gameObject());
}

}  // namespace game
