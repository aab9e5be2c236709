#pragma once
// The arena's real inhabitants (items, NPCs, the bullet, their effects and animations, the
// city's spawners) on the fight's test arena, with the fight's own code and the real fighter
// bodies, for the tests of that art.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_Item.h"
#include "tests/support/WorldObjectsTest.h"

namespace art_test {

// Resource paths of the templates under test.
inline const char* const kBreakables[] = {"Prefabs/Items/Tree",   "Prefabs/Items/Build0", "Prefabs/Items/Build1",
                                          "Prefabs/Items/Build2", "Prefabs/Items/Build3", "Prefabs/Items/Build4"};
inline const char* const kObstacles[] = {"Prefabs/Items/Obs0", "Prefabs/Items/Obs1"};
inline const char* const kNpcs[] = {"Prefabs/NPC/Heli", "Prefabs/NPC/Tank", "Prefabs/NPC/Tower",
                                    "Prefabs/NPC/SoldierMelee", "Prefabs/NPC/SoldierShooter"};

// A template file of the game's assets, as JSON.
engine::Json ReadAsset(const std::string& resource);
// The direct children of a template object, by name, in order.
std::vector<std::string> TemplateChildren(const engine::Json& object);
// The direct child of a template object named `name`, or null.
const engine::Json& ChildNamed(const engine::Json& object, const std::string& name);
bool HasCollider(const engine::Json& object);
// A template laid out for breaking: its pieces as hidden, unturned direct children without
// colliders, then the whole model ("Whole") last among the non-effects, shown, holding a copy
// of each piece where the piece stands and the collider (none on the root, which would outlast
// the whole model); its effects, hidden, named with "Effect" and including `effects`.
void ExpectLaidOutForBreaking(const engine::Json& tpl, const std::vector<std::string>& effects);

class WorldArtTest : public testing_support::WorldObjectsTest {
 protected:
  WorldArtTest();

  // A timed round in the arena with real fighter bodies, play started, the bots' brains off
  // and the fighters parked in a corner.
  void OpenWorld();
  // The human's fighter, brain off, standing at `at` facing `yaw`.
  game::Combat_ActionRole* Hero(engine::Vector3 at, float yaw = 0);
  // Highest point the object's feet reach within `frames` frames.
  float Peak(engine::GameObject* o, int frames);
  int Life(int player) { return static_cast<int>(P(player).currentHP); }
  static void Report(const std::string& what, float value);

 private:
  void Copy(const std::string& dir);
};

}  // namespace art_test
