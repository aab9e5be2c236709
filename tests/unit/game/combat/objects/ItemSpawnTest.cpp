// Filling the arena: trees on every tree point, buildings and obstacles on their shares of
// their points, and NPCs on the obstacle points left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/objects/Combat_NPC_Heli.h"
#include "tests/support/WorldObjectsTest.h"

using engine::AssetRef;
using engine::Template;
using game::Combat_ItemController;
using game::Combat_ItemType;
using testing_support::WorldObjectsTest;

namespace {

// The spawners fill the arena from points and templates that must be there before the first step,
// so this fixture builds the arena itself and lets each test furnish it in between.
class ItemSpawning : public WorldObjectsTest {
 protected:
  AssetRef<Template> T(const std::string& path) {
    return AssetRef<Template>(path, app_->assets().Require<Template>(path));
  }
  engine::GameObject* Child(engine::Transform* parent, const std::string& name, engine::Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    return go;
  }
  // A "City" under the item spawner with its three point containers; returns them.
  std::vector<engine::Transform*> City() {
    // Each call adds another City, and the points of several cities are pooled by the spawner, as
    // the first test checks.
    engine::Transform* city = Child(items_->transform(), "City")->transform();
    return {Child(city, "TreePoint")->transform(), Child(city, "BuildPoint")->transform(),
            Child(city, "ObsPoint")->transform()};
  }
  // Opens the arena with the spawners furnished by `furnish` before the match starts.
  void Open(const std::function<void()>& furnish) {
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
    gc();
    BuildArena();
    items_->TreePrefabs = T("Prefabs/Test/Tree");
    // A build point's name is an index into this list, so 0, 1 and 2 are the valid names here.
    items_->BuildPrefabs = {T("Prefabs/Test/Building"), T("Prefabs/Test/Tree"), T("Prefabs/Test/Glass")};
    items_->ObsPrefabs = {T("Prefabs/Test/ObsForceUp"), T("Prefabs/Test/ObsHitUp")};
    npcs_->NPCPrefabs = {T("Prefabs/Test/Heli"), T("Prefabs/Test/Soldier"), T("Prefabs/Test/Tower")};
    // CountUnder finds these parents by name, so a renamed one has to be changed in the checks
    // too.
    for (const char* parent : {"Trees", "Builds", "Obstacles"}) engine::GameObject::Create(parent);
    items_->treeParent.Reset(engine::GameObject::Find("Trees"));
    items_->buildParent.Reset(engine::GameObject::Find("Builds"));
    items_->obsParent.Reset(engine::GameObject::Find("Obstacles"));
    // Runs after the defaults above, so a test can override them here, and before the step that
    // spawns everything.
    furnish();
    app_->Step();
  }
  // `count` points in a row along x under `container`, named by `name(i)`.
  void Points(
      engine::Transform* container, int count, float z,
      const std::function<std::string(int)>& name = [](int i) { return std::to_string(i); }) {
    // The points are six units apart from x = -30, so point 5 is at x = 0; distinct positions let
    // a test match a spawned object to its point.
    for (int i = 0; i < count; ++i) Child(container, name(i), {-30.0f + 6 * static_cast<float>(i), 0, z});
  }
  int CountUnder(const char* parent) {
    return static_cast<int>(engine::GameObject::Find(parent)->transform()->children().size());
  }
};

TEST_F(ItemSpawning, SharesOfThePointsGetBuildingsAndObstaclesAndTheRestGetNPCs) {
  ChangeCombatSettings([](engine::Json& c) {
    c["ItemSetting"]["CreateObsCountPer"] = 0.35;
    c["ItemSetting"]["BuildCountPer"] = 0.7;
  });
  Open([&] {
    // Together the two cities give 2 + 1 tree points, 6 + 4 build points and 4 + 6 obstacle
    // points. The shares apply to the pooled counts: taken city by city, 0.7 of 6 and of 4 would
    // be cut to 4 and 2, which makes 6 buildings and not 7.
    std::vector<engine::Transform*> a = City(), b = City();
    Points(a[0], 2, -20);
    Points(b[0], 1, -20);
    // The remainder repeats the names 0, 1 and 2, so each point names an existing template.
    Points(a[1], 6, -10, [](int i) { return std::to_string(i % 3); });
    Points(b[1], 4, 0, [](int i) { return std::to_string(i % 3); });
    Points(a[2], 4, 10);
    Points(b[2], 6, 20);
  });
  EXPECT_EQ(items_->treePoints.size(), 3u);
  EXPECT_EQ(items_->buildPoints.size(), 10u);
  EXPECT_EQ(items_->obsPoints.size(), 10u);
  EXPECT_EQ(CountUnder("Trees"), 3);
  EXPECT_EQ(CountUnder("Builds"), 7) << "(int)(0.7 x 10)";
  EXPECT_EQ(CountUnder("Obstacles"), 3) << "(int)(0.35 x 10)";
  // 3 trees, 7 buildings and 3 obstacles; the NPCs are kept in their own list.
  EXPECT_EQ(items_->Items.size(), 13u);
  ASSERT_EQ(items_->ItemObsPoints.size(), 3u);
  ASSERT_EQ(items_->ItemOtherPoints.size(), 7u);

  // Each obstacle stands on one of its points, each NPC on one of the others.
  std::set<engine::Transform*> obstaclePoints, otherPoints;
  for (auto& p : items_->ItemObsPoints) obstaclePoints.insert(p.get());
  for (auto& p : items_->ItemOtherPoints) otherPoints.insert(p.get());
  for (engine::Transform* o : engine::GameObject::Find("Obstacles")->transform()->children()) {
    // The obstacle is looked up among all the chosen points, so no order is assumed, but the
    // positions must be exactly equal: it stands on its point without any offset.
    auto on = std::find_if(obstaclePoints.begin(), obstaclePoints.end(),
                           [&](engine::Transform* p) { return p->position() == o->position(); });
    EXPECT_NE(on, obstaclePoints.end());
  }
  ASSERT_EQ(npcs_->NPCs.size(), 7u);
  for (size_t i = 0; i < npcs_->NPCs.size(); ++i) {
    game::Combat_BaseNPC* npc = npcs_->NPCs[i].get();
    // Here the pairing is by index: NPC i belongs to leftover point i, and a Combat_NPC_Heli is
    // expected 2 above it.
    const engine::Vector3 point = items_->ItemOtherPoints[i]->position();
    const float lift = dynamic_cast<game::Combat_NPC_Heli*>(npc) ? 2.0f : 0.0f;
    EXPECT_LT(engine::Vector3::Distance(npc->transform()->position(), point + engine::Vector3(0, lift, 0)), 0.05f)
        << "NPC " << i;
  }
}

TEST_F(ItemSpawning, WhenEveryObstaclePointGetsAnObstacleNoNPCIsPlaced) {
  // A share of 1 uses up all five points, and NPCs get only what is left.
  ChangeCombatSettings([](engine::Json& c) { c["ItemSetting"]["CreateObsCountPer"] = 1; });
  Open([&] { Points(City()[2], 5, 10); });
  EXPECT_EQ(CountUnder("Obstacles"), 5);
  EXPECT_TRUE(npcs_->NPCs.empty());
}

TEST_F(ItemSpawning, ASharePlacingLessThanOneObstacleLeavesEveryPointToNPCs) {
  // 0.19 x 5 = 0.95 is cut to 0 and not rounded to 1, so all five points are left over.
  ChangeCombatSettings([](engine::Json& c) { c["ItemSetting"]["CreateObsCountPer"] = 0.19; });
  Open([&] { Points(City()[2], 5, 10); });
  EXPECT_EQ(CountUnder("Obstacles"), 0) << "(int)(0.19 x 5) is 0";
  EXPECT_EQ(npcs_->NPCs.size(), 5u);
}

TEST_F(ItemSpawning, ABuildPointThatNamesNoBuildingIsSkippedAndNamed) {
  ChangeCombatSettings([](engine::Json& c) { c["ItemSetting"]["BuildCountPer"] = 1; });
  engine::LogCapture log;
  Open([&] {
    // Only "0" and "1" name a template. The others are no number, past the end of the three
    // templates, negative, empty, and followed by a space; the share of 1 makes sure each is
    // tried.
    const std::vector<std::string> names = {"0", "x", "3", "-1", "", "2 ", "1"};
    Points(City()[1], static_cast<int>(names.size()), 0, [&](int i) { return names[static_cast<size_t>(i)]; });
  });
  EXPECT_EQ(CountUnder("Builds"), 2);
  // The closing quote marks the end of the name. Without it the text for the empty name would
  // match a warning about any other point under BuildPoint.
  for (const char* bad : {"City/BuildPoint/x\"", "City/BuildPoint/3\"", "City/BuildPoint/-1\"", "City/BuildPoint/\"",
                          "City/BuildPoint/2 \""})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, bad)) << bad;
}

TEST_F(ItemSpawning, ADrawBeyondTheLastObstacleBoundPlacesTheLastObstacle) {
  ChangeCombatSettings([](engine::Json& c) {
    c["ItemSetting"]["CreateObsCountPer"] = 1;
    // With both bounds at 0 no draw lies below either, so each of the six falls through to the
    // last template, ObsHitUp.
    c["ItemSetting"]["CountItemTypePercent"]["Obs_ForceUp"] = 0;
    c["ItemSetting"]["CountItemTypePercent"]["Obs_HitUp"] = 0;
  });
  Open([&] { Points(City()[2], 6, 10); });
  ASSERT_EQ(items_->Items.size(), 6u);
  for (auto& item : items_->Items) EXPECT_EQ(item->ItemType, Combat_ItemType::Obs_HitUp);
}

TEST_F(ItemSpawning, ASpawnerWithoutNPCTemplatesPlacesNoneAndSaysSoOnce) {
  // The capture has to exist before Open, because the warning is written while the arena fills.
  engine::LogCapture log;
  Open([&] {
    npcs_->NPCPrefabs.clear();
    Points(City()[2], 6, 10);
  });
  EXPECT_TRUE(npcs_->NPCs.empty());
  int said = 0;
  // Each matching message adds 1, a bool counted as a number; six points without an NPC must still
  // give a single warning.
  for (const std::string& m : log.Messages(engine::LogLevel::Warning))
    said += m.find("NPCPrefabs") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// Lists of 0 to 5 elements get twenty rounds each, because the order is random. Sorted, the result
// has to be 0 to n - 1 again, so nothing was lost or doubled.
TEST(ItemShuffle, KeepsEveryElementAndNeverLeavesTheLastOneLast) {
  testing_support::TestApp app({}, 5);
  for (int n = 0; n < 6; ++n)
    for (int round = 0; round < 20; ++round) {
      std::vector<int> list;
      for (int i = 0; i < n; ++i) list.push_back(i);
      Combat_ItemController::Shuffle(list);
      std::vector<int> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
      // A list of one cannot move its last element, so the rule starts at two, where {1, 0} is the
      // only result allowed.
      if (n >= 2) {
        EXPECT_NE(list.back(), n - 1);
      }
    }
}

}  // namespace
