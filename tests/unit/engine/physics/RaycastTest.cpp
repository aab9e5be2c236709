// Ray casts: the ground test's short rays, hit details, layers and triggers.
#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

// The fighters' ground test: three rays 0.1 long, straight down from 0.05 above the feet.
int GroundRayHits(Vector3 feet, Collider* expected) {
  const Vector3 offsets[] = {{0, 0.05f, 0}, {0.25f, 0.05f, 0.25f}, {-0.25f, 0.05f, -0.25f}};
  int hits = 0;
  for (Vector3 o : offsets) {
    RaycastHit hit;
    if (!Physics::Raycast(feet + o, Vector3::down(), hit, 0.1f)) continue;
    ++hits;
    EXPECT_EQ(hit.collider, expected);
    EXPECT_NEAR(hit.distance, 0.05f - feet.y, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  }
  return hits;
}

TEST_F(RaycastTest, ThreeShortDownwardRaysFindTheFloorUnderAFighterAndNothingBesideIt) {
  BoxCollider* floor = Floor(0.0f, 10.0f);
  Rigidbody* fighter = Fighter({1, 0, 1});
  Steps(10);
  Vector3 feet = fighter->transform()->position();
  ASSERT_NEAR(feet.y, 0.0f, 0.02f) << "the fighter stands on the floor";
  EXPECT_EQ(GroundRayHits(feet, floor), 3) << "the centre ray starts inside the fighter's own capsule and passes it";
  EXPECT_EQ(GroundRayHits({7, 0, 0}, floor), 0) << "beside the floor there is nothing below";
  EXPECT_EQ(GroundRayHits({5.2f, 0, 0}, floor), 1) << "at the edge only the inner offset ray finds ground";
  EXPECT_EQ(GroundRayHits({0, 0.2f, 0}, floor), 0) << "0.2 above the floor the rays are too short";
}

// A ground probe meets the floor the last one stood on before anything else: that floor may have
// moved, changed layer, turned into a trigger or gone since.
TEST_F(RaycastTest, AGroundProbeSeesTheFloorTheLastOneFoundAsItIsNow) {
  BoxCollider* home = Floor(0.0f, 4.0f);
  BoxCollider* away = Floor(0.0f, 4.0f, 10.0f);
  auto probe = [](float x) { return Physics::Raycast({x, 0.05f, 0}, Vector3::down(), 0.1f); };
  ASSERT_TRUE(probe(0)) << "the first probe finds the floor below";
  EXPECT_TRUE(probe(10)) << "another floor further on";
  EXPECT_FALSE(probe(5)) << "between the floors there is nothing";

  ASSERT_TRUE(probe(0));
  home->transform()->SetPosition({0, -3, 0});
  Steps(1);  // the world takes up what was changed at its next step
  EXPECT_FALSE(probe(0)) << "the floor sank out of reach";
  home->transform()->SetPosition({0, -0.5f, 0});
  Steps(1);
  ASSERT_TRUE(probe(0));
  home->gameObject()->layer = Physics::IgnoreRaycastLayer;
  EXPECT_FALSE(probe(0)) << "the floor left the layers a probe sees";
  home->gameObject()->layer = 0;
  ASSERT_TRUE(probe(0));
  home->isTrigger = true;
  Steps(1);
  EXPECT_FALSE(probe(0)) << "a trigger is no ground";
  home->isTrigger = false;
  Steps(1);
  ASSERT_TRUE(probe(0));
  home->SetEnabled(false);
  EXPECT_FALSE(probe(0)) << "a floor switched off is gone";
  EXPECT_TRUE(probe(10)) << "and the other floor is still found";
  away->gameObject()->SetActive(false);
  EXPECT_FALSE(probe(10)) << "nor is a floor whose object went inactive";
}

TEST_F(RaycastTest, AHitReportsTheNearestColliderWithPointNormalAndDistance) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, 5});
  wall->transform()->SetEulerAngles({0, 45, 0});
  wall->AddComponent<BoxCollider>()->size = {2, 2, 2};
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 1, 2});
  ball->transform()->SetLocalScale({2, 2, 2});
  auto* sphere = ball->AddComponent<SphereCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 3}, hit));
  EXPECT_EQ(hit.collider, sphere) << "the nearer of the two";
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "radius 0.5 at scale 2";
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.transform(), ball->transform());

  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 0.9f)) << "short of the ball";
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::zero(), 100.0f)) << "no direction, no hit";

  ASSERT_TRUE(Physics::Raycast({3, 1, 5}, Vector3::left(), hit)) << "the turned wall from the side";
  EXPECT_NEAR(hit.distance, 3.0f - std::sqrt(2.0f), 2e-3f) << "a box turned 45 degrees shows its edge";
}

TEST_F(RaycastTest, AColliderOnAChildOfABodyIsHitAsItselfWithTheBody) {
  GameObject* tank = GameObject::Create("Tank");
  auto* rb = tank->AddComponent<Rigidbody>();
  rb->useGravity = false;
  auto* hull = tank->AddComponent<BoxCollider>();
  GameObject* turret = GameObject::Create("Turret");
  turret->transform()->SetParent(tank->transform());
  turret->transform()->SetLocalPosition({0, 2, 0});
  auto* top = turret->AddComponent<SphereCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 2, -5}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider, top);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider, hull);
  EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesIt) {
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetEulerAngles({0, 30, 0});
  box->AddComponent<BoxCollider>()->size = {2, 2, 2};
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 0, 20});
  ball->AddComponent<SphereCollider>()->radius = 1.5f;
  GameObject* pill = GameObject::Create("Pill");
  pill->transform()->SetPosition({0, 0, 40});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->direction = 2;
  GameObject* backstop = GameObject::Create("Backstop");
  backstop->transform()->SetPosition({0, -5, 0});
  auto* ground = backstop->AddComponent<BoxCollider>();
  ground->size = {100, 1, 100};
  const Vector3 insides[] = {{0.3f, 0.2f, -0.4f}, {0.1f, 0.999f, 0.1f}, {0.5f, 0.5f, 20},
                             {0, 1.49f, 20},      {0, 0.1f, 40.8f},     {0, 0.0f, 40.99f}};
  for (Vector3 inside : insides) {
    for (Vector3 dir : {Vector3::down(), Vector3::up(), Vector3::right(), Vector3(0.3f, -1, 0.2f)}) {
      RaycastHit hit;
      bool any = Physics::Raycast(inside, dir, hit, 50.0f);
      EXPECT_TRUE(!any || hit.collider == ground) << "from " << inside << " along " << dir;
    }
  }
}

TEST_F(RaycastTest, LayerMasksChooseWhatARaySees) {
  struct Case {
    int layer;
    int mask;
    bool hit;
    const char* why;
  };
  const Case cases[] = {
      {0, Physics::DefaultRaycastLayers, true, "the default layer is in the default set"},
      {8, Physics::DefaultRaycastLayers, true, "so is every layer but Ignore Raycast"},
      {Physics::IgnoreRaycastLayer, Physics::DefaultRaycastLayers, false, "Ignore Raycast is left out"},
      {Physics::IgnoreRaycastLayer, Physics::AllLayers, true, "unless the mask names it"},
      {8, 1 << 8, true, "a mask of one layer"},
      {0, 1 << 8, false, "misses the others"},
      {8, ~(1 << 8), false, "a mask without the layer"},
      {31, Physics::AllLayers, true, "the last layer"},
  };
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider>();
  for (const Case& c : cases) {
    box->layer = c.layer;
    EXPECT_EQ(Physics::Raycast({0, 0, -5}, Vector3::forward(), 10.0f, c.mask), c.hit) << c.why;
  }
}

TEST_F(RaycastTest, ARayPassesCollidersItIgnoresToTheNextOne) {
  GameObject* near = GameObject::Create("Near");
  near->layer = Physics::IgnoreRaycastLayer;
  near->AddComponent<BoxCollider>();
  GameObject* trigger = GameObject::Create("Trigger");
  trigger->transform()->SetPosition({0, 0, 2});
  auto* sensor = trigger->AddComponent<BoxCollider>();
  sensor->isTrigger = true;
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition({0, 0, 4});
  auto* wall = far->AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider, wall) << "triggers are not hit by default, nor Ignore Raycast";
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit, 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, sensor) << "asked for, triggers are hit";
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(RaycastTest, ACapsuleIsMetOnItsWallOrOnItsRoundEnds) {
  GameObject* pill = GameObject::Create("Pill");
  pill->transform()->SetPosition({0, 0, 10});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->height = 3;  // ends 1 above and below the middle, radius 0.5
  GameObject* lying = GameObject::Create("Lying");
  lying->transform()->SetPosition({20, 0, 10});
  lying->transform()->SetEulerAngles({90, 0, 0});
  auto* turned = lying->AddComponent<CapsuleCollider>();
  turned->height = 3;
  struct Case {
    Vector3 from, dir;
    Collider* hit;
    float distance;
    Vector3 normal;
  };
  const Case cases[] = {
      {{0, 0, 0}, Vector3::forward(), capsule, 9.5f, Vector3::back()},
      {{0, 5, 10}, Vector3::down(), capsule, 3.5f, Vector3::up()},
      {{0, 1.3f, 0}, Vector3::forward(), capsule, 9.6f, {0, 0.6f, -0.8f}},
      {{0, 1.6f, 0}, Vector3::forward(), nullptr, 0, {}},
      {{-3, 0, 10}, Vector3::right(), capsule, 2.5f, Vector3::left()},
      {{20, 0, 0}, Vector3::forward(), turned, 8.5f, Vector3::back()},
      {{20, 3, 11.2f}, Vector3::down(), turned, 3 - std::sqrt(0.21f), {0, std::sqrt(0.21f) / 0.5f, 0.4f}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any = Physics::Raycast(c.from, c.dir, hit, 50.0f);
    ASSERT_EQ(any ? hit.collider : nullptr, c.hit) << "from " << c.from << " along " << c.dir;
    if (!any) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << "from " << c.from;
    EXPECT_LT(Vector3::Distance(hit.normal, c.normal), 1e-3f) << "from " << c.from << ": " << hit.normal;
  }
}

}  // namespace
}  // namespace physics_test
