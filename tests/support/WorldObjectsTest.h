#pragma once
// The arena's other inhabitants on the fight's test arena (CombatTest): small templates written
// for the tests, each with the layout its rules read.
//
//   Prefabs/Test/Tree      a plain breakable (Broke_Static) with two pieces and a collider
//   Prefabs/Test/Building  an exploding breakable (Broke_Effect) with its four break effects
//   Prefabs/Test/Glass     a glass breakable, radius 2
//   Prefabs/Test/ObsForceUp, Prefabs/Test/ObsHitUp   obstacles whose swing strikes at 0.5 of
//                          every second of animation, radius 3
//   Prefabs/Test/Soldier   a melee soldier of team 1 (a circle of 3 at 0.4 s into its 1 s attack)
//   Prefabs/Test/Shooter   a shooting soldier of team 1 (a shot at 0.4 s)
//   Prefabs/Test/Tank, Prefabs/Test/Heli, Prefabs/Test/Tower   team 1, each with its turret or
//                          rotors, muzzle and flash; tank and helicopter with two pieces
//   Prefab/Bullet/0        the shell: a kinematic trigger sphere at 30 units a second, blast 3
#include <string>

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/math/Vector3.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/objects/Combat_Item.h"
#include "tests/support/CombatTest.h"

namespace testing_support {

// A soldier controller: idle, walk, attack (its strike event at 0.4 of a 1 s clip), hurt
// (over at 0.45 s) and dead, each with its state hook; attack, hurt and fall from any state.
engine::Json TestSoldierController(const engine::Json& strikeEvent);

class WorldObjectsTest : public CombatTest {
 protected:
  WorldObjectsTest();

  // A copy of the template at `at` (world), facing `yaw` degrees.
  engine::GameObject* Spawn(const std::string& tpl, engine::Vector3 at, float yaw = 0);
  // The same, entered in the item or the NPC list as the spawners would.
  game::Combat_Item* SpawnItem(const std::string& tpl, engine::Vector3 at);
  template <typename T = game::Combat_BaseNPC>
  T* SpawnNPC(const std::string& tpl, engine::Vector3 at, float yaw = 0) {
    auto* npc = Spawn(tpl, at, yaw)->GetComponent<T>();
    npcs_->NPCs.emplace_back(npc);
    return npc;
  }
  // Stops every fighter's brain and puts the fighters in a row in a corner, out of the way.
  void ParkFighters();
  // Where the world has a shown effect object for `name` under `owner`, and it is on.
  static bool EffectOn(engine::GameObject* owner, const std::string& name);
};

}  // namespace testing_support
