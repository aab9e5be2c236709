// Capsules and spheres against boxes: where they come to rest, where a wall stops them, and how a
// body caught inside a box gets out.
#include <cmath>
#include <string>

#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// A static box of `size` centred at `at`, turned by `euler`.
BoxCollider* Block(Vector3 at, Vector3 size, Vector3 euler = {}) {
  GameObject* go = GameObject::Create("Block");
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  return box;
}

TEST_F(ContactTest, CapsulesAndSpheresComeToRestOnBoxesOfEverySize) {
  struct Case {
    float width;
    float yaw;
    bool capsule;
    bool boxFirst;  // the box in the world before the body, or after it (the pair's order)
  };
  const Case cases[] = {{1.5f, 0, true, true},  {10, 0, true, false},  {60, 0, true, true},     {400, 0, true, false},
                        {10, 35, true, true},   {10, 35, true, false}, {1.5f, 0, false, false}, {10, 0, false, true},
                        {132, 0, false, false}, {10, 60, false, true}, {10, 60, false, false}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.capsule ? "capsule" : "sphere") + " on a box " + std::to_string(c.width) +
                             " wide turned " + std::to_string(c.yaw) + (c.boxFirst ? ", box first" : ", body first");
    auto block = [&] { return Block({0, -0.5f, 0}, {c.width, 1, c.width}, {0, c.yaw, 0}); };
    BoxCollider* floor = nullptr;
    if (c.boxFirst) {
      floor = block();
      Steps(1);
    }
    Rigidbody* body = c.capsule ? Fighter({0.2f, 1, 0.3f}) : Ball({0.2f, 1.5f, 0.3f}, 1, true);
    body->SetFreezeRotation(true);
    if (!floor) floor = block();
    Steps(100);
    const Vector3 at = body->transform()->position();
    EXPECT_NEAR(at.y, c.capsule ? 0.0f : 0.5f, 0.01f) << what;
    EXPECT_NEAR(at.x, 0.2f, 1e-3f) << what;
    EXPECT_NEAR(at.z, 0.3f, 1e-3f) << what;
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 0.01f) << what;
    Object::DestroyImmediate(body->gameObject());
    Object::DestroyImmediate(floor->gameObject());
  }
}

TEST_F(ContactTest, AWallStopsABodyAtItsFaceAndATurnedWallAtItsOwn) {
  Floor(0, 40);
  Block({3, 1, 0}, {1, 2, 6});
  Rigidbody* fighter = Fighter({0, 0, 0});
  fighter->SetFreezeRotation(true);  // upright, as the game's fighters stand
  Block({-3, 1, 5}, {1, 2, 6}, {0, 45, 0});
  Rigidbody* ball = Ball({-1, 1, 5}, 1, true);
  for (int i = 0; i < 40; ++i) {
    fighter->SetVelocity({4, fighter->velocity().y, 0});
    ball->SetVelocity({-4, ball->velocity().y, 0});
    Steps(1);
  }
  EXPECT_NEAR(fighter->transform()->position().x, 2.0f, 0.02f) << "the face at 2.5, less the radius";
  EXPECT_NEAR(fighter->transform()->position().y, 0.0f, 0.01f);
  // The turned wall's face nearest the ball, pushed along its normal: the ball slides along it.
  const Vector3 p = ball->transform()->position();
  const Vector3 normal = Vector3(1, 0, -1).normalized();
  EXPECT_NEAR(Vector3::Dot(p - Vector3(-3, 1, 5), normal), 0.5f + 0.5f, 0.02f) << p;
}

TEST_F(ContactTest, ABodyCaughtInsideABoxLeavesThroughTheNearestFace) {
  struct Case {
    Vector3 start;
    Vector3 side;  // the face it should leave by
    bool capsule;
  };
  // A ball, and a capsule lying along x whose ends reach different depths.
  const Case cases[] = {{{0, 1.7f, 0}, {0, 1, 0}, false},
                        {{2.6f, 0, 0}, {1, 0, 0}, false},
                        {{0, 0, -2.7f}, {0, 0, -1}, false},
                        {{0, 1.6f, 1}, {0, 1, 0}, true},
                        {{0.5f, -0.2f, -2.6f}, {0, 0, -1}, true}};
  for (const Case& c : cases) {
    BoxCollider* block = Block({0, 0, 0}, {6, 4, 6});
    Rigidbody* ball = Ball(c.start);
    if (c.capsule) {
      Object::DestroyImmediate(ball->GetComponent<SphereCollider>());
      auto* capsule = ball->gameObject()->AddComponent<CapsuleCollider>();
      capsule->direction = 0;
      capsule->radius = 0.2f;
      capsule->height = 1.4f;
      ball->transform()->SetEulerAngles({0, 0, 10});  // one end deeper than the other
      ball->SetFreezeRotation(true);
    } else {
      ball->GetComponent<SphereCollider>()->radius = 0.2f;
    }
    Steps(60);
    const Vector3 at = ball->transform()->position();
    // Its lowest point along the face's normal clears the face.
    const float reach = c.capsule ? 0.2f + 0.5f * std::fabs(Vector3::Dot(ball->transform()->right(), c.side)) : 0.2f;
    const float out = Vector3::Dot(at, c.side) - reach - Vector3::Dot(Vector3(3, 2, 3), Vector3::Scale(c.side, c.side));
    EXPECT_GT(out, -0.05f) << c.start << " ends at " << at;
    EXPECT_LT(
        Vector3::Distance(at - c.side * Vector3::Dot(at, c.side), c.start - c.side * Vector3::Dot(c.start, c.side)),
        0.05f)
        << c.start << " moves only out of the face: " << at;
    Object::DestroyImmediate(ball->gameObject());
    Object::DestroyImmediate(block->gameObject());
  }
}

}  // namespace
}  // namespace physics_test
