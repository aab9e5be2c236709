// The city the spawners fill: its points stand on open ground inside the walls, each build
// point names a building; every post sees the soldiers' road end along a line kept clear of the
// other posts, the lots and the trees, and nothing stands on the road; and with the whole town
// built and a soldier on every post, each soldier reaches the road's end and marches up it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "tests/unit/game/combat/assets/ArtAssetTest.h"
#include "tests/unit/game/combat/assets/WorldArtTest.h"

using engine::Json;
using engine::Vector3;

namespace {

// The soldiers' road: from its south end up to the north gate.
constexpr float kRoadX = -17, kRoadStartZ = -10, kRoadEndZ = 100;

struct CityPoints {
  std::vector<Vector3> trees, lots, posts;
  std::vector<std::string> lotNames;
  std::vector<float> postYaws;
};

CityPoints ReadCity() {
  CityPoints c;
  const Json spawner = art_test::ReadAsset("Prefabs/Arena/ItemSpawner");
  int cities = 0;
  for (const Json& city : spawner["children"]) {
    if (city["name"] != "City") continue;
    ++cities;
    for (const Json& group : city["children"])
      for (const Json& p : group["children"]) {
        const Json at = p.value("position", Json::array({0, 0, 0}));
        const Vector3 v(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
        if (group["name"] == "TreePoint") c.trees.push_back(v);
        if (group["name"] == "BuildPoint") {
          c.lots.push_back(v);
          c.lotNames.push_back(p["name"]);
        }
        if (group["name"] == "ObsPoint") {
          c.posts.push_back(v);
          c.postYaws.push_back(p.contains("rotation") ? p["rotation"][1].get<float>() : 0);
        }
      }
  }
  EXPECT_GE(cities, 1);
  return c;
}

// Distance from p to the segment a-b, on the ground.
float ToSegment(Vector3 p, Vector3 a, Vector3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  float t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz);
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

class CityPlan : public art_test::ArtAssetTest {
 protected:
  CityPlan() {
    Spawn("Prefabs/Arena/Arena");
    Steps(1);
  }
};

TEST_F(CityPlan, EveryPointStandsOnOpenGroundInsideTheWallsAndEveryLotNamesABuilding) {
  const CityPoints city = ReadCity();
  const Json builds = art_test::ReadAsset("Prefabs/Arena/ItemSpawner")["components"][0]["BuildPrefabs"];
  EXPECT_GE(city.trees.size(), 20u);
  EXPECT_GE(city.lots.size(), 20u);
  // With a third of the posts taken by obstacles, ten at least are left for NPCs.
  EXPECT_GE(city.posts.size() - static_cast<size_t>(0.3 * city.posts.size()), 10u);
  for (const std::string& name : city.lotNames) {
    const int k = std::stoi(name);
    EXPECT_EQ(std::to_string(k), name);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, static_cast<int>(builds.size())) << name;
  }
  for (const auto* list : {&city.trees, &city.lots, &city.posts})
    for (const Vector3& p : *list) {
      SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
      EXPECT_GE(p.x, -23.0f);
      EXPECT_LE(p.x, 23.0f);
      EXPECT_GE(p.z, -15.0f);
      EXPECT_LE(p.z, 103.0f);
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast({p.x, 30, p.z}, Vector3::down(), hit, 60));
      EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "nothing of the arena stands there";
    }
}

// A soldier walks from its post straight to the road's end and strikes at what it meets
// instead of walking on: each post's line keeps clear of the other posts (a tank's half
// length and a soldier), of the lots (a building's half diagonal and a soldier) and of the
// tree trunks; and the road itself stays clear.
TEST_F(CityPlan, EveryPostSeesTheRoadsEndAlongAClearLineAndTheRoadIsFree) {
  const CityPoints city = ReadCity();
  const Vector3 roadEnd(kRoadX, 0, kRoadStartZ);
  for (size_t i = 0; i < city.posts.size(); ++i) {
    SCOPED_TRACE("post " + std::to_string(i));
    for (size_t j = 0; j < city.posts.size(); ++j) {
      if (j != i) {
        EXPECT_GT(ToSegment(city.posts[j], city.posts[i], roadEnd), 3.0f) << "post " << j;
      }
    }
    for (const Vector3& lot : city.lots)
      EXPECT_GT(ToSegment(lot, city.posts[i], roadEnd), 3.0f) << lot.x << ", " << lot.z;
    for (const Vector3& tree : city.trees)
      EXPECT_GT(ToSegment(tree, city.posts[i], roadEnd), 1.2f) << tree.x << ", " << tree.z;
  }
  const Vector3 a(kRoadX, 0, kRoadStartZ), b(kRoadX, 0, kRoadEndZ);
  for (const Vector3& p : city.posts) EXPECT_GT(ToSegment(p, a, b), 4.3f);
  for (const Vector3& p : city.lots) EXPECT_GT(ToSegment(p, a, b), 4.3f);
  for (const Vector3& p : city.trees) EXPECT_GT(ToSegment(p, a, b), 2.5f);
}

// The fighters start on the open field away from the city: 9 at least from every post (where
// obstacles strike and the army stands), off the lots and tree trunks, and off the soldiers'
// road, where every soldier passes.
TEST_F(CityPlan, FightersStartClearOfThePostsTheTownAndTheRoad) {
  const CityPoints city = ReadCity();
  const Json spawner = art_test::ReadAsset("Prefabs/Arena/PlayerSpawner");
  ASSERT_GE(spawner["children"].size(), 6u);
  const Vector3 a(kRoadX, 0, kRoadStartZ), b(kRoadX, 0, kRoadEndZ);
  for (const Json& point : spawner["children"]) {
    const Json at = point["position"];
    const Vector3 p(at[0].get<float>(), 0, at[2].get<float>());
    SCOPED_TRACE(point["name"].get<std::string>());
    for (const Vector3& post : city.posts) EXPECT_GE(Vector3::Distance(p, post), 9.0f) << post.x << ", " << post.z;
    for (const Vector3& lot : city.lots) EXPECT_GE(Vector3::Distance(p, lot), 8.0f) << lot.x << ", " << lot.z;
    for (const Vector3& tree : city.trees) EXPECT_GE(Vector3::Distance(p, tree), 4.0f) << tree.x << ", " << tree.z;
    EXPECT_GT(ToSegment(p, a, b), 2.5f);
  }
}

class CityMarch : public art_test::WorldArtTest {};

// With every lot built, every tree planted and a soldier on every post, each soldier reaches
// the road's end and marches north up the road. Soldiers pass through each other here, so
// that the many arriving at the road's end together do not jostle: the test is of the town.
TEST_F(CityMarch, ASoldierFromEveryPostReachesTheRoadThroughTheBuiltTownAndMarchesUpIt) {
  OpenWorld();
  Spawn("Prefabs/Arena/Arena", {});
  const CityPoints city = ReadCity();
  for (size_t k = 0; k < city.lots.size(); ++k) Spawn("Prefabs/Items/Build" + city.lotNames[k], city.lots[k]);
  for (const Vector3& t : city.trees) Spawn("Prefabs/Items/Tree", t);
  constexpr int kSoldierLayer = 8;
  engine::Physics::IgnoreLayerCollision(kSoldierLayer, kSoldierLayer);
  std::vector<game::Combat_NPC_BaseMobaSoldier*> soldiers;
  for (size_t k = 0; k < city.posts.size(); ++k) {
    auto* s = SpawnNPC<game::Combat_NPC_BaseMobaSoldier>(art_test::kNpcs[3], city.posts[k], city.postYaws[k]);
    s->gameObject()->layer = kSoldierLayer;
    soldiers.push_back(s);
  }
  auto marching = [&](game::Combat_NPC_BaseMobaSoldier* s) {
    const Vector3 p = s->transform()->position();
    return s->GetComponent<game::Combat_NPC_BaseMobaSoldier_AI>()->currentPathIndex >= 1 &&
           std::fabs(p.x - kRoadX) < 0.6f && p.z > 0;
  };
  ASSERT_TRUE(StepUntil(
      [&] {
        for (auto* s : soldiers)
          if (!marching(s)) return false;
        return true;
      },
      2500));
  for (size_t k = 0; k < soldiers.size(); ++k) EXPECT_EQ(soldiers[k]->CurrentHP, soldiers[k]->MaxHP) << "post " << k;
}

}  // namespace
