#pragma once
// The arena's item spawner: once, at the match start, it places a tree on every tree point,
// buildings on a share of the build points and obstacles on a share of the obstacle points;
// the obstacle points left over go to the NPC spawner. It keeps the list of every item that
// exists, which the world registry reads.
//
// Scene: the spawner's object has children named "City", each with the children "TreePoint",
// "BuildPoint" and "ObsPoint" whose own children are the points. A build point is named by
// the index of its building in BuildPrefabs ("0", "1", ...).
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/objects/Combat_Item.h"

namespace game {

class Combat_PlayerController;

class Combat_ItemController : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::Template>> BuildPrefabs;  // by the build points' names
  engine::AssetRef<engine::Template> TreePrefabs;
  // Element 0 takes the Obs_ForceUp share of the draw, element 1 the Obs_HitUp share.
  std::vector<engine::AssetRef<engine::Template>> ObsPrefabs;
  engine::ObjectRef<engine::GameObject> buildParent;
  engine::ObjectRef<engine::GameObject> treeParent;
  engine::ObjectRef<engine::GameObject> obsParent;
  std::vector<engine::ObjectRef<engine::Transform>> treePoints;
  std::vector<engine::ObjectRef<engine::Transform>> buildPoints;  // shuffled
  std::vector<engine::ObjectRef<engine::Transform>> obsPoints;    // shuffled
  std::vector<engine::ObjectRef<engine::Transform>> ItemObsPoints;
  // The obstacle points that receive no obstacle: the NPC spawner's points.
  std::vector<engine::ObjectRef<engine::Transform>> ItemOtherPoints;
  std::vector<engine::ObjectRef<Combat_Item>> Items;

  // Collects the points of every "City" and shares out the obstacle points (the fighter
  // spawner is not needed for it).
  void Init(Combat_PlayerController* playerSpawnController);
  // Places the trees, buildings and obstacles, once, right after Init.
  void CreateItem();
  // Removes the item from the list and destroys its object.
  void DeleteItem(Combat_Item* item);
  // Every breakable item of the list, in order, that is not dead (possibly none).
  std::vector<Combat_BaseOBJ*> GetAliveItem() const;
  // One of them, uniformly; null when there is none.
  Combat_BaseOBJ* GetRandItem() const;

  // Shuffles in place: each index i swaps with a draw j from [0, count - 2] when j differs
  // from i, so the element that starts last never stays last in a list of two or more. The
  // draws are the engine's seeded ones, so a seed repeats the arena.
  template <typename T>
  static std::vector<T>& Shuffle(std::vector<T>& list);

  // The effect of a building's roll r against the cumulative bounds AddHP, BigBoom,
  // LittleBoom (r below a bound takes it; at or above the last, no effect).
  static Combat_ItemBrokeEffectType BrokeEffectOf(float r, float addHP, float bigBoom, float littleBoom);
  // The obstacle template of a roll against the bounds Obs_ForceUp, Obs_HitUp among `count`
  // templates; a roll at or above the last bound takes the last template.
  static size_t ObstacleIndexOf(float r, float forceUp, float hitUp, size_t count);

 private:
  static int Draw(int low, int high);
  // The item of a placed copy, listed (true); a template without one is reported and its copy
  // removed (false).
  bool Enlist(engine::GameObject* copy, const engine::AssetRef<engine::Template>& from);
};

template <typename T>
std::vector<T>& Combat_ItemController::Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) {
    const int j = Draw(0, count - 1);
    if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
  return list;
}

}  // namespace game
