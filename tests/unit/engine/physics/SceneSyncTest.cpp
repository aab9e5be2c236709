// Bodies and their transforms: moves by hand, write-back, components coming and going, scene
// changes and repeatable runs.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

using SceneSyncTest = PhysicsTest;

TEST_F(SceneSyncTest, BodiesWriteTheirPoseToTheirTransformsAfterEachStep) {
  Rigidbody* rb = Ball({0, 10, 0}, 1, true);
  float last = 10;
  for (int i = 0; i < 5; ++i) {
    Steps(1);
    float y = rb->transform()->position().y;
    EXPECT_LT(y, last);
    EXPECT_EQ(rb->position(), rb->transform()->position());
    last = y;
  }
}

TEST_F(SceneSyncTest, ATransformMovedByHandMovesItsBodyOnTheNextStepKeepingItsSpeed) {
  Rigidbody* rb = Ball({0, 0, 0});
  rb->SetVelocity({1, 0, 0});
  Steps(1);
  rb->transform()->SetPosition({10, 0, 0});
  rb->transform()->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(rb->position().x, 0.02f, 1e-5f) << "the body waits for the step";
  Steps(1);
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(rb->transform()->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit) && hit.rigidbody() == rb);
}

TEST_F(SceneSyncTest, ReParentingAndMovingTheParentCarryTheBody) {
  GameObject* carrier = GameObject::Create("Carrier");
  carrier->transform()->SetPosition({0, 5, 20});
  carrier->transform()->SetEulerAngles({0, 90, 0});
  Rigidbody* rb = Ball({0, 0, 0});
  Steps(1);
  rb->transform()->SetParent(carrier->transform(), false);
  rb->transform()->SetLocalPosition({0, 0, 2});
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(rb->position(), {2, 5, 20}), 0.0f, 1e-4f) << "local +Z of a carrier turned to +X";
  EXPECT_NEAR(Vector3::Distance(rb->transform()->localPosition(), {0, 0, 2}), 0.0f, 1e-4f);
  carrier->transform()->Translate({0, 0, -20});
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(rb->position(), {2, 5, 0}), 0.0f, 1e-4f);
}

TEST_F(SceneSyncTest, StaticCollidersFollowTheirTransformsAndShapes) {
  GameObject* wall = GameObject::Create("Wall");
  auto* box = wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  wall->transform()->SetPosition({0, 0, 3});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 12.5f, 1e-3f) << "moved";

  box->size = {1, 1, 3};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f) << "resized";

  wall->transform()->SetLocalScale({1, 1, 2});
  box->center = {0, 0, 1};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 12.0f, 1e-3f) << "scaled, with the centre scaled too";
}

// Colliders that stand still are not looked at again until something above them changes: a
// move of any object up the tree, or a field of their own, still reaches them.
TEST_F(SceneSyncTest, AStaticColliderFollowsAChangeAnywhereAboveItOrInItsOwnFields) {
  GameObject* city = GameObject::Create("City");
  GameObject* block = GameObject::Create("Block");
  GameObject* wall = GameObject::Create("Wall");
  block->transform()->SetParent(city->transform(), false);
  wall->transform()->SetParent(block->transform(), false);
  auto* box = wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  Steps(3);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  city->transform()->SetPosition({0, 0, 4});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 13.5f, 1e-3f) << "carried by the object two levels up";

  city->transform()->SetLocalScale({1, 1, 3});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 12.5f, 1e-3f) << "scaled from above";

  Steps(2);
  box->isTrigger = true;
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit)) << "now a trigger, which rays pass";
  box->isTrigger = false;
  box->center = {0, 0, -1};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << "its centre moved back three units: one, scaled from above";
  Steps(2);
  box->size = {1, 1, 2};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "grown while standing still, scaled from above";
}

TEST_F(SceneSyncTest, AKinematicBodyMovedByMovePositionPushesDynamicOnes) {
  GameObject* door = GameObject::Create("Door");
  auto* rb = door->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  door->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
  Rigidbody* ball = Ball({0, 0, 1});
  Steps(1);
  for (int i = 1; i <= 10; ++i) {
    rb->MovePosition({0, 0, 0.1f * i});
    Steps(1);
  }
  EXPECT_NEAR(door->transform()->position().z, 1.0f, 1e-5f);
  EXPECT_GT(ball->velocity().z, 0.5f) << "pushed with the door's speed";
  EXPECT_GT(ball->transform()->position().z, 1.5f);
}

TEST_F(SceneSyncTest, CollidersJoinAndLeaveBodiesAsComponentsComeAndGo) {
  Floor(0.0f);
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition({0, 3, 0});
  auto* box = crate->AddComponent<BoxCollider>();
  EXPECT_EQ(world().rigidbodyCount(), 0u);

  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 7.0f)) << "a disabled collider is gone at once";
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 7.0f));

  auto* rb = crate->AddComponent<Rigidbody>();
  Steps(60);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "with a body the crate fell onto the floor";
  EXPECT_EQ(box->attachedRigidbody(), rb);

  Object::DestroyImmediate(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(world().rigidbodyCount(), 0u);
  crate->transform()->SetPosition({0, 3, 0});
  Steps(30);
  EXPECT_EQ(crate->transform()->position().y, 3.0f) << "static again, it stays where it is put";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

struct PhysicsSceneKeeper : Component {
  void Awake() override { Object::DontDestroyOnLoad(gameObject()); }
};
ARENA_COMPONENT(PhysicsSceneKeeper) {}

TEST(PhysicsScene, ScenesCarryPhysicsComponentsAndTakeTheirBodiesAlongWhenTheyGo) {
  testing_support::TestApp app({
      {"Scenes/Arena.json", R"({ "objects": [
        { "name": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
        { "name": "Fighter", "position": [0, 1, 0], "components": [
          { "type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0, "useGravity": true,
            "isKinematic": false, "constraints": 112 },
          { "type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2, "direction": 1 } ] },
        { "name": "Pickup", "layer": 2, "position": [3, 0.5, 0],
          "components": [ { "type": "SphereCollider", "radius": 0.7, "isTrigger": true } ] },
        { "name": "Keeper", "position": [0, 0, 50],
          "components": [ { "type": "PhysicsSceneKeeper" }, { "type": "BoxCollider" } ] }
      ] })"},
      {"Scenes/Menu.json", R"({ "objects": [
        { "name": "Panel", "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] } ] })"},
  });
  app->scenes().LoadSceneNow("Arena");
  auto& world = app->GetOrAddService<PhysicsWorld>();
  GameObject* fighter = GameObject::Find("Fighter");
  ASSERT_NE(fighter, nullptr);
  auto* rb = fighter->GetComponent<Rigidbody>();
  auto* capsule = fighter->GetComponent<CapsuleCollider>();
  ASSERT_TRUE(rb && capsule);
  EXPECT_EQ(rb->mass, 2.0f);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(capsule->center, Vector3(0, 1, 0));
  EXPECT_TRUE(GameObject::Find("Pickup")->GetComponent<SphereCollider>()->isTrigger);
  EXPECT_EQ(world.rigidbodyCount(), 1u);
  EXPECT_EQ(world.collisionObjectCount(), 4u);
  app->StepFrames(120);
  EXPECT_NEAR(fighter->transform()->position().y, 0.0f, 0.02f) << "the fighter dropped onto the ground";

  app->scenes().LoadSceneNow("Menu");
  EXPECT_EQ(world.rigidbodyCount(), 0u);
  EXPECT_EQ(world.collisionObjectCount(), 2u) << "the menu's panel and the kept object";
  EXPECT_FALSE(Physics::Raycast({0, 10, 5}, Vector3::down(), 20.0f)) << "the arena's ground is gone";
  EXPECT_TRUE(Physics::Raycast({0, 10, 50}, Vector3::down(), 20.0f)) << "the kept object's collider stays";
  app->StepFrames(5);
}

// Drops a heap of balls and crates, pushes some, and records where everything ends up. With
// `afterAnother`, another heap comes, falls and goes first, as the scene before would.
std::vector<float> RunPile(bool afterAnother = false) {
  testing_support::TestApp app({}, 7, kStep);
  if (afterAnother) {
    std::vector<GameObject*> before;
    for (int i = 0; i < 9; ++i) {
      before.push_back(GameObject::Create("Before"));
      before.back()->transform()->SetPosition({0.5f * (i % 4), 0.5f + 1.3f * i, 0});
      before.back()->AddComponent<SphereCollider>();
      before.back()->AddComponent<Rigidbody>();
    }
    app->StepFrames(40);
    for (GameObject* go : before) Object::DestroyImmediate(go);
  }
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
    go->transform()->SetEulerAngles({7.0f * i, 11.0f * i, 0});
    if (i % 2)
      go->AddComponent<SphereCollider>();
    else
      go->AddComponent<BoxCollider>();
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  std::vector<float> out;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 30 == 0) bodies[static_cast<size_t>(frame / 30)]->AddForce({200, 0, 100});
    app->Step();
  }
  for (Rigidbody* rb : bodies) {
    Vector3 p = rb->transform()->position();
    Quaternion q = rb->transform()->rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsRepeatability, TheSameRunGivesTheSameResultsToTheLastBit) {
  std::vector<float> first = RunPile();
  std::vector<float> second = RunPile();
  EXPECT_EQ(first, second);
  // A world that emptied starts afresh: what it held before leaves no trace.
  EXPECT_EQ(RunPile(true), first);
}

}  // namespace
}  // namespace physics_test
