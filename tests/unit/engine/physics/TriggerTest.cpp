// Trigger entries and exits, who hears them, and the layer collision matrix.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

struct Sensor : Component, TriggerListener {
  std::vector<Collider*> entered, exited;
  std::function<void(Collider*)> onEnter;
  void OnTriggerEnter(Collider* other) override {
    entered.push_back(other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider* other) override { exited.push_back(other); }
};

class TriggerTest : public PhysicsTest {
 protected:
  // A static trigger box with a listener.
  Sensor* Zone(Vector3 at, Vector3 size, const std::string& name = "Zone") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go->AddComponent<Sensor>();
  }
  // A kinematic body carrying a trigger sphere, moved by hand like the game's bullets.
  Rigidbody* Bullet(Vector3 at, const std::string& name = "Bullet") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = 0.2f;
    sphere->isTrigger = true;
    return rb;
  }
};

TEST_F(TriggerTest, AnEntryIsReportedOnceAndAgainOnlyAfterLeaving) {
  Sensor* zone = Zone({0, 0, 0}, {2, 2, 2});
  Rigidbody* ball = Ball({0, 0, -3});
  ball->isKinematic = true;
  auto* ballEars = ball->gameObject()->AddComponent<Sensor>();
  Collider* ballCollider = ball->GetComponent<Collider>();
  Collider* zoneCollider = zone->GetComponent<Collider>();

  auto walk = [&](float toZ) {
    while (ball->transform()->position().z < toZ) {
      ball->transform()->Translate({0, 0, 0.25f});
      Steps(1);
    }
  };
  walk(0.0f);
  Steps(20);
  EXPECT_EQ(zone->entered, std::vector<Collider*>{ballCollider}) << "staying inside is not a new entry";
  EXPECT_EQ(ballEars->entered, std::vector<Collider*>{zoneCollider}) << "the other side hears it too";
  EXPECT_TRUE(zone->exited.empty());

  walk(3.0f);
  EXPECT_EQ(zone->exited, std::vector<Collider*>{ballCollider});
  ball->transform()->SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(zone->entered.size(), 2u) << "coming back is a new entry";
}

TEST_F(TriggerTest, EachEnteringColliderIsOneEntryHeardByItsObjectAndItsBody) {
  Sensor* gate = Zone({0, 1, 0}, {6, 6, 1}, "Gate");
  Collider* gateCollider = gate->GetComponent<Collider>();
  GameObject* tank = GameObject::Create("Tank");
  tank->transform()->SetPosition({0, 0, -3});
  auto* rb = tank->AddComponent<Rigidbody>();
  rb->useGravity = false;
  auto* hull = tank->AddComponent<BoxCollider>();
  auto* tankEars = tank->AddComponent<Sensor>();
  GameObject* turret = GameObject::Create("Turret");
  turret->transform()->SetParent(tank->transform());
  turret->transform()->SetLocalPosition({0, 1.5f, 0});
  auto* top = turret->AddComponent<SphereCollider>();
  auto* turretEars = turret->AddComponent<Sensor>();

  rb->SetVelocity({0, 0, 5});
  Steps(30);  // 3 units: both colliders are inside the gate
  ASSERT_LT(std::abs(tank->transform()->position().z), 0.5f);
  std::vector<Collider*> expected{hull, top}, seen = gate->entered;
  std::sort(expected.begin(), expected.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected) << "one entry per collider of the body";
  EXPECT_EQ(tankEars->entered, (std::vector<Collider*>{gateCollider, gateCollider}))
      << "the body's object hears the entries of all its colliders";
  EXPECT_EQ(turretEars->entered, std::vector<Collider*>{gateCollider});
}

TEST_F(TriggerTest, ABulletOnAKinematicBodySensesStaticWallsButStaticsSenseNothing) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 0, 5});
  auto* wallBox = wall->AddComponent<BoxCollider>();
  wallBox->size = {4, 4, 1};
  Sensor* staticZone = Zone({1.5f, 0, 5}, {1, 1, 3}, "StaticZone");  // overlaps the wall, off the bullet's path

  Rigidbody* bullet = Bullet({0, 0, 0});
  auto* ears = bullet->gameObject()->AddComponent<Sensor>();
  for (int i = 0; i < 20 && ears->entered.empty(); ++i) {
    bullet->transform()->Translate({0, 0, 0.3f});
    Steps(1);
  }
  ASSERT_FALSE(ears->entered.empty());
  EXPECT_EQ(ears->entered.front(), wallBox);
  EXPECT_LT(bullet->transform()->position().z, 4.8f) << "reported on the step it touched the wall";
  EXPECT_TRUE(std::find(staticZone->entered.begin(), staticZone->entered.end(), wallBox) == staticZone->entered.end())
      << "a trigger without a body meets static colliders silently";
}

TEST_F(TriggerTest, ListenersMayDestroyObjectsWhileEntriesAreDelivered) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 0, 1});
  wall->AddComponent<BoxCollider>()->size = {6, 2, 0.5f};
  Rigidbody* first = Bullet({-1, 0, 0}, "First");
  Rigidbody* second = Bullet({1, 0, 0}, "Second");
  // Counted out here: the first bullet's listener goes with its object.
  int firstEntries = 0, secondEntries = 0;
  auto blowUp = [](Rigidbody* bullet, int& entries) {
    bullet->gameObject()->AddComponent<Sensor>()->onEnter = [bullet, &entries](Collider* other) {
      ++entries;
      Object::Destroy(bullet->gameObject());
      Object::DestroyImmediate(other->gameObject());
    };
  };
  blowUp(first, firstEntries);
  blowUp(second, secondEntries);
  Steps(1);
  for (Rigidbody* b : {first, second}) b->transform()->SetPosition(b->transform()->position() + Vector3(0, 0, 0.8f));
  Steps(1);
  EXPECT_EQ(firstEntries, 1) << "entries come in the order the colliders were enabled";
  EXPECT_EQ(secondEntries, 0) << "the wall went with the first entry, so the second is not delivered";
  EXPECT_EQ(world().rigidbodyCount(), 1u) << "the first bullet went at the end of the frame";
  EXPECT_EQ(world().collisionObjectCount(), 2u) << "the second bullet's body and trigger";
  Steps(3);
  EXPECT_EQ(secondEntries, 0);
}

TEST_F(TriggerTest, IgnoredLayerPairsPassThroughAndSenseNothing) {
  LogCapture log;
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  BoxCollider* floor = Floor(0.0f);
  floor->gameObject()->layer = 8;
  Sensor* zone = Zone({0, 0.5f, 0}, {10, 1, 10});
  zone->gameObject()->layer = 8;
  Rigidbody* ghost = Ball({-2, 2, 0}, 1, true, "Ghost");
  ghost->gameObject()->layer = 9;
  Rigidbody* solid = Ball({2, 2, 0}, 1, true, "Solid");
  Steps(60);
  EXPECT_LT(ghost->transform()->position().y, -2.0f) << "fell through the floor";
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f) << "rests on it";
  EXPECT_EQ(zone->entered, std::vector<Collider*>{solid->GetComponent<Collider>()});

  // Meeting again: a body resting inside the zone is sensed once the layers collide again.
  Rigidbody* resting = Ball({0, 0.5f, 3});
  resting->isKinematic = true;
  resting->gameObject()->layer = 9;
  Steps(5);
  EXPECT_EQ(zone->entered.size(), 1u);
  Physics::IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(zone->entered.size(), 2u);

  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers must be 0 to 31, got 3 and 32"));
}

}  // namespace
}  // namespace physics_test
