// Bodies at rest sleep, and wake for everything that would move them: the game's hand, a body
// that runs into them, and what they rest on moving or going.
#include "engine/core/Object.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

using SleepTest = PhysicsTest;

constexpr int kRestSteps = 150;  // three seconds: still for two, and some to settle

// A crate (a box body, which friction stops where a crate would roll on) dropped at `at`.
Rigidbody* Crate(Vector3 at, const std::string& name = "Crate") {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->AddComponent<BoxCollider>();
  return go->AddComponent<Rigidbody>();
}

TEST_F(SleepTest, ABodyAtRestSleepsAndWakesWhenTheGameMovesOrPushesIt) {
  Floor();
  Rigidbody* crate = Crate({0, 0.5f, 0});
  Steps(kRestSteps);
  ASSERT_TRUE(crate->IsSleeping());
  EXPECT_FALSE(Fighter({3, 0, 0})->IsSleeping()) << "a new body starts awake";

  crate->SetVelocity({2, 0, 0});
  EXPECT_FALSE(crate->IsSleeping());
  Steps(5);
  EXPECT_GT(crate->position().x, 0.1f);

  Steps(kRestSteps * 2);
  ASSERT_TRUE(crate->IsSleeping());
  crate->transform()->SetPosition({-2, 3, 0});
  Steps(1);
  EXPECT_FALSE(crate->IsSleeping()) << "moved by hand";
  Steps(60);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "and it fell back to the floor";
  EXPECT_EQ(crate->position(), crate->transform()->position());

  Steps(kRestSteps);
  ASSERT_TRUE(crate->IsSleeping());
  crate->AddForce({0, 500, 0});
  Steps(5);
  EXPECT_GT(crate->position().y, 0.6f) << "pushed";
}

TEST_F(SleepTest, ASleepingBodyIsWokenByABodyThatRunsIntoIt) {
  Floor(0, 40);
  Rigidbody* target = Crate({0, 0.5f, 0}, "Target");
  Steps(kRestSteps);
  ASSERT_TRUE(target->IsSleeping());
  Rigidbody* shot = Ball({-4, 0.5f, 0}, 1, false, "Shot");
  shot->SetVelocity({10, 0, 0});
  Steps(30);
  EXPECT_FALSE(target->IsSleeping());
  EXPECT_GT(target->position().x, 0.5f) << "knocked along";
}

TEST_F(SleepTest, ASleepingBodyFallsWhenWhatItRestsOnMovesOrGoes) {
  BoxCollider* floor = Floor();
  Rigidbody* crate = Crate({0, 0.5f, 0});
  Steps(kRestSteps);
  ASSERT_TRUE(crate->IsSleeping());
  floor->transform()->SetPosition({0, -2.5f, 0});
  Steps(60);
  EXPECT_NEAR(crate->position().y, -1.5f, 0.05f) << "down with the lowered floor";

  Steps(kRestSteps);
  ASSERT_TRUE(crate->IsSleeping());
  Object::Destroy(floor->gameObject());
  Steps(10);
  EXPECT_LT(crate->position().y, -1.6f) << "the floor is gone";

  // A crate asleep on a kinematic platform that is taken away.
  Floor(-20, 10, 10, 0);
  GameObject* platform = GameObject::Create("Platform");
  platform->transform()->SetPosition({10, -15.5f, 0});
  platform->AddComponent<BoxCollider>()->size = {4, 1, 4};
  platform->AddComponent<Rigidbody>()->isKinematic = true;
  Rigidbody* rider = Crate({10, -14.5f, 0}, "Rider");
  Steps(kRestSteps * 2);  // the platform falls asleep first, then its rider
  ASSERT_TRUE(rider->IsSleeping());
  Object::Destroy(platform);
  Steps(30);
  EXPECT_LT(rider->position().y, -15.0f) << "the platform is gone";
}

// A trigger placed over a sleeping body (a pickup dropped where a fighter stands) still sees it.
TEST_F(SleepTest, ATriggerPlacedOverASleepingBodySeesItEnter) {
  Floor();
  Rigidbody* crate = Crate({0, 0.5f, 0});
  Steps(kRestSteps);
  ASSERT_TRUE(crate->IsSleeping());
  struct Counter : Component, TriggerListener {
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
  };
  auto* counter = crate->gameObject()->AddComponent<Counter>();
  GameObject* pickup = GameObject::Create("Pickup");
  pickup->SetActive(false);  // so that it joins the world a trigger from the start
  pickup->transform()->SetPosition({0, 0.5f, 0});
  pickup->AddComponent<SphereCollider>()->isTrigger = true;
  pickup->SetActive(true);
  Steps(3);
  EXPECT_EQ(counter->enters, 1);
}

}  // namespace
}  // namespace physics_test
