#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/fighter/StrikeString.h"
#include "tests/unit/game/combat/assets/ArtAssetTest.h"

using namespace engine;

namespace {

class ArenaAsset : public art_test::ArtAssetTest {
 protected:
  ArenaAsset() : arena(Spawn("Prefabs/Arena/Arena")), spawner(Spawn("Prefabs/Arena/PlayerSpawner")) { Steps(1); }

  // Where a ray straight down from high above (x, z) first meets something solid.
  float GroundAt(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 30, z}, Vector3::down(), hit, 60)) return -100;
    return hit.point.y;
  }

  GameObject* arena;
  GameObject* spawner;
};

// Six fighters at least, each on open ground facing the middle of the plaza, and no two within
// striking reach of each other: farther apart than the longest strike of any fighter's clips
// reaches after the longest lunge (the leaping skill's, about 4.1 on the arena's floor).
TEST_F(ArenaAsset, SpawnPointsKeepEveryFighterOutOfAnothersStrikingReach) {
  constexpr float kLongestLunge = 4.5f;
  auto controller = Resources::Load<AnimatorController>("Animations/Combat/Fighter");
  float reach = 0;
  for (const AnimatorState& state : controller->states())
    for (const char* strike : {"OnAniAttackTriEvent", "OnAniSkillTriEvent"})
      reach = std::max(reach, game::StrikeString::ReachOfState(*controller, state.name, strike, 2));
  EXPECT_GT(reach, 5.0f) << "the fighter's strikes were read";
  const auto& points = spawner->transform()->children();
  ASSERT_GE(points.size(), 6u);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector3 p = points[i]->position();
    SCOPED_TRACE(points[i]->gameObject()->name());
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    const Vector3 toMiddle = Vector3(-p.x, 0, -p.z).normalized();
    EXPECT_GT(Vector3::Dot(points[i]->forward(), toMiddle), 0.999f);
    EXPECT_NEAR(GroundAt(p.x, p.z), 0.0f, 0.01f) << "nothing stands on the point";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT((points[j]->position() - p).magnitude(), reach + kLongestLunge) << points[j]->gameObject()->name();
  }
}

// The whole field inside the walls is open ground, the soldiers' road included: nothing
// blocks a walker before the later scenery arrives.
TEST_F(ArenaAsset, TheFieldAndTheSoldiersRoadAreOpenGround) {
  for (float z = -14; z <= 102; z += 4)
    for (float x = -22; x <= 22; x += 4) EXPECT_NEAR(GroundAt(x, z), 0.0f, 0.01f) << x << ", " << z;
  for (float z = -10; z <= 100; z += 2) EXPECT_NEAR(GroundAt(-17, z), 0.0f, 0.01f) << z;
}

TEST_F(ArenaAsset, IsLitAndEveryPictureLoads) {
  std::vector<Light*> lights = arena->GetComponentsInChildren<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_GT(lights[0]->intensity, 0.5f);
  int textured = 0;
  for (MeshRenderer* r : arena->GetComponentsInChildren<MeshRenderer>(true)) {
    ASSERT_NE(r->mesh(), nullptr) << r->gameObject()->name();
    if (r->texture.path().empty()) continue;
    EXPECT_NE(r->texture.get(), nullptr) << r->texture.path();
    ++textured;
  }
  EXPECT_GT(textured, 0);
}

}  // namespace
