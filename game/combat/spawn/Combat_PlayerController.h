#pragma once
// The fighter spawner: it turns the round's players into fighters at the match start, at the
// spawn points that are its children, keeps the list of fighters in the arena (the world
// registry's), draws each bot's level from its division and replaces a fighter when its
// player revives. Draws come from the engine's seeded random numbers, so a seed repeats a
// round exactly.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/progression/TypeDiv.h"

namespace game {

class Combat_ActionPlayer;

class Combat_PlayerController : public engine::Component {
 public:
  // The fighter template of each role index.
  std::vector<engine::AssetRef<engine::Template>> rolePrefab;
  std::vector<engine::ObjectRef<engine::Transform>> SpawnPointers;
  // The fighters in the arena, in creation order.
  std::vector<engine::ObjectRef<Combat_BaseRole>> Players;
  // The human's controller; none while the bot brain drives the human.
  engine::ObjectRef<Combat_ActionPlayer> SelfPlayer;
  int countIndex = 0;
  // The point of the last random placement, which the next one avoids; -1 before the first.
  int lastRandIndex = -1;

  // Builds each role's fighter once, hidden, and drops it, so that what the bodies load (their
  // templates, their animation) is loaded with the arena and the first fighters appear at once.
  void Awake() override;
  void Start() override;
  // Places every round player, in order, at the shuffled points. Throws std::runtime_error
  // naming what is missing when the arena has no spawn points or a role has no template.
  void Init();
  void CreatePlayer(bool isPlayer, int playerIndex, bool isOrder);
  engine::Transform* GetRandPointer();
  engine::Transform* GetOrderPointer();
  // A bot's level for its division: a draw weighted by the division's LevelRandCount row.
  int GetRandAILevel(TypeDiv div);
  // The level a draw from [0, sum of `weights`) falls on: each level owns as many draws as
  // its weight, in level order.
  static int LevelOfDraw(const std::vector<int>& weights, int draw);
  void DeletePlayer(Combat_BaseRole* role);
  void OnPlayerRelive(int playerIndex);

  // Shuffles in place: each position p swaps with a draw from [0, count - 1).
  template <typename T>
  static std::vector<T>& Shuffle(std::vector<T>& list);

 private:
  static int Draw(int low, int high);
  engine::EventHandle onRelive_;
};

template <typename T>
std::vector<T>& Combat_PlayerController::Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int p = 0; p < count; ++p) {
    const int q = Draw(0, count - 1);
    if (q != p) std::swap(list[static_cast<size_t>(p)], list[static_cast<size_t>(q)]);
  }
  return list;
}

}  // namespace game
