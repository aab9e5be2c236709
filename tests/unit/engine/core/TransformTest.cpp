#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <tuple>

#include "engine/core/GameObject.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

class TransformTest : public ::testing::Test {
 protected:
  testing_support::TestApp app;
};

TEST_F(TransformTest, WorldPoseThroughAParentChain) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  a->transform()->SetLocalPosition({10, 0, 0});
  a->transform()->SetLocalEulerAngles({0, 90, 0});
  a->transform()->SetLocalScale({2, 2, 2});
  b->transform()->SetParent(a->transform(), false);
  b->transform()->SetLocalPosition({0, 0, 1});
  c->transform()->SetParent(b->transform(), false);
  c->transform()->SetLocalPosition({0, 1, 0});
  c->transform()->SetLocalEulerAngles({0, 90, 0});

  // B is one unit along A's forward (world +X after the yaw), doubled by A's scale.
  ExpectNear(b->transform()->position(), {12, 0, 0});
  ExpectNear(c->transform()->position(), {12, 2, 0});
  ExpectNear(c->transform()->forward(), Vector3::back());
  ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
  EXPECT_NEAR(c->transform()->eulerAngles().y, 180.0f, 1e-3f);

  // Writing a world position lands there whatever the chain.
  c->transform()->SetPosition({0, 0, 0});
  ExpectNear(c->transform()->position(), {0, 0, 0});
  ExpectNear(c->transform()->localPosition(), {0, 0, -6});
}

TEST_F(TransformTest, AWorldPoseReadOnceFollowsEveryLaterChangeAboveIt) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  b->transform()->SetParent(a->transform(), false);
  c->transform()->SetParent(b->transform(), false);
  c->transform()->SetLocalPosition({0, 0, 1});
  auto read = [&] {
    return std::make_tuple(c->transform()->position(), c->transform()->forward(), c->transform()->lossyScale());
  };
  read();
  // Each change, once the pose below it has been read, at the root and in the middle.
  a->transform()->SetLocalEulerAngles({0, 90, 0});
  ExpectNear(std::get<1>(read()), Vector3::right());
  a->transform()->Rotate({0, 90, 0});
  ExpectNear(std::get<1>(read()), Vector3::back());
  b->transform()->SetLocalScale({3, 3, 3});
  ExpectNear(std::get<2>(read()), {3, 3, 3});
  ExpectNear(std::get<0>(read()), {0, 0, -3});
  a->transform()->SetPosition({1, 0, 0});
  ExpectNear(std::get<0>(read()), {1, 0, -3});
  b->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
  ExpectNear(std::get<1>(read()), Vector3::forward());
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetLocalScale({2, 2, 2});
  b->transform()->SetParent(other->transform(), false);
  ExpectNear(std::get<2>(read()), {6, 6, 6});
  other->transform()->Translate({0, 5, 0});
  ExpectNear(std::get<0>(read()), {0, 5, -6});
  // Placing by world position goes through the parents' inverse, which follows them too.
  c->transform()->SetPosition({1, 2, 3});
  other->transform()->Translate({0, 1, 0});
  b->transform()->SetLocalScale({1, 2, 1});
  c->transform()->SetPosition({1, 2, 3});
  ExpectNear(std::get<0>(read()), {1, 2, 3});
}

// The change stamps tell whether a world pose may have moved since a moment; writing back a
// value a transform already holds changes nothing.
TEST_F(TransformTest, ChangeStampsSeeEveryChangeAboveAndNoneForAnUnchangedWrite) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  b->transform()->SetParent(a->transform(), false);
  c->transform()->SetParent(b->transform(), false);
  c->transform()->SetLocalEulerAngles({0, 30, 0});
  Transform* leaf = c->transform();
  auto changedBy = [&](auto change) {
    const std::uint64_t since = Transform::ChangeCount();
    change();
    return !leaf->UnchangedSince(since);
  };
  EXPECT_FALSE(changedBy([&] {
    c->transform()->SetLocalPosition(c->transform()->localPosition());
    c->transform()->SetLocalEulerAngles({0, 30, 0});
    b->transform()->SetLocalScale({1, 1, 1});
    a->transform()->SetPosition(a->transform()->position());
    std::ignore = leaf->position();
  })) << "rewrites of the same values and reads";
  // A change whose way down stops early (no world pose below it kept) is seen by the walk up.
  EXPECT_TRUE(changedBy([&] { a->transform()->SetLocalPosition({1, 0, 0}); }));
  EXPECT_TRUE(changedBy([&] { b->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }));
  EXPECT_TRUE(changedBy([&] { a->transform()->SetLocalScale({2, 2, 2}); }));
  GameObject* other = GameObject::Create("Other");
  EXPECT_TRUE(changedBy([&] { b->transform()->SetParent(other->transform(), true); }));
  EXPECT_FALSE(changedBy([&] { a->transform()->SetLocalPosition({5, 0, 0}); })) << "no longer above it";
}

TEST_F(TransformTest, EulerAnglesGiveTheirExactTurnAndAnyOtherTurnReplacesThem) {
  GameObject* limb = GameObject::Create("Limb");
  GameObject* hand = GameObject::Create("Hand");
  hand->transform()->SetParent(limb->transform(), false);
  hand->transform()->SetLocalPosition({0, 0, 1});
  const Vector3 angles{10, 20, 30};
  auto expectTurnOfAngles = [&](const char* after) {
    const Quaternion want = Quaternion::Euler(angles), got = limb->transform()->localRotation();
    EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w) << after;
    ExpectNear(hand->transform()->position(), want * Vector3(0, 0, 1));
  };
  limb->transform()->SetLocalEulerAngles(angles);
  expectTurnOfAngles("the angles alone");
  // The same angles again after another turn must turn the limb back, not be taken as unchanged.
  const std::pair<const char*, std::function<void(Transform&)>> turns[] = {
      {"SetLocalRotation", [](Transform& t) { t.SetLocalRotation(Quaternion::identity()); }},
      {"SetRotation", [](Transform& t) { t.SetRotation(Quaternion::Euler(0, 90, 0)); }},
      {"Rotate", [](Transform& t) { t.Rotate(Vector3(0, 45, 0)); }},
  };
  for (const auto& [name, turn] : turns) {
    limb->transform()->SetLocalEulerAngles(angles);
    turn(*limb->transform());
    limb->transform()->SetLocalEulerAngles(angles);
    expectTurnOfAngles(name);
  }
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* kept = GameObject::Create("Kept");
  kept->transform()->SetPosition({1, 2, 3});
  kept->transform()->SetEulerAngles({0, 45, 0});
  GameObject* dropped = GameObject::Create("Dropped");
  dropped->transform()->SetPosition({1, 2, 3});

  kept->transform()->SetParent(parent->transform(), true);
  ExpectNear(kept->transform()->position(), {1, 2, 3});
  EXPECT_NEAR(kept->transform()->eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(kept->transform()->localEulerAngles().y, 315.0f, 1e-3f);

  dropped->transform()->SetParent(parent->transform(), false);
  ExpectNear(dropped->transform()->localPosition(), {1, 2, 3});
  ExpectNear(dropped->transform()->position(), Vector3(5, 0, 0) + Quaternion::Euler(0, 90, 0) * Vector3(1, 2, 3));

  // Back to the root with the world pose kept.
  kept->transform()->SetParent(nullptr, true);
  ExpectNear(kept->transform()->position(), {1, 2, 3});
  EXPECT_EQ(kept->transform()->parent(), nullptr);
  EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(TransformTest, TranslateIsInWorldAxesUnlessSelfIsAsked) {
  GameObject* go = GameObject::Create("Mover");
  go->transform()->SetEulerAngles({0, 90, 0});
  go->transform()->Translate({0, 0, 1});
  ExpectNear(go->transform()->position(), {0, 0, 1});
  go->transform()->Translate({0, 0, 1}, Space::Self);
  ExpectNear(go->transform()->position(), {1, 0, 1});
}

TEST_F(TransformTest, LookAtAndSetForwardFaceTheTarget) {
  GameObject* go = GameObject::Create("Looker");
  go->transform()->SetPosition({1, 0, 1});
  go->transform()->LookAt({1, 0, 5});
  ExpectNear(go->transform()->forward(), Vector3::forward());
  go->transform()->SetForward({-1, 0, 0});
  ExpectNear(go->transform()->forward(), Vector3::left());
  EXPECT_NEAR(go->transform()->eulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(TransformTest, ChildrenFoundByNameAndPathIncludingInactiveOnes) {
  GameObject* root = GameObject::Create("Fighter");
  GameObject* effects = GameObject::Create("Effect_Skill");
  GameObject* third = GameObject::Create("3");
  effects->transform()->SetParent(root->transform());
  third->transform()->SetParent(effects->transform());
  effects->SetActive(false);

  EXPECT_EQ(root->transform()->Find("Effect_Skill"), effects->transform());
  EXPECT_EQ(root->transform()->Find("Effect_Skill/3"), third->transform());
  EXPECT_EQ(root->transform()->Find("Effect_Skill/4"), nullptr);
  EXPECT_EQ(root->transform()->Find("3"), nullptr) << "names are direct children only";
  EXPECT_EQ(third->transform()->GetPath(), "Fighter/Effect_Skill/3");
  // The global lookup sees only active objects.
  EXPECT_EQ(GameObject::Find("Fighter/Effect_Skill/3"), nullptr);
  effects->SetActive(true);
  EXPECT_EQ(GameObject::Find("Fighter/Effect_Skill/3"), third);
  EXPECT_EQ(GameObject::Find("3"), third);
}

TEST_F(TransformTest, SetActiveDistinguishesSelfFromHierarchy) {
  GameObject* parent = GameObject::Create("Panel");
  GameObject* child = GameObject::Create("Button");
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(parent->activeInHierarchy());
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(TransformTest, AParentCannotGoUnderItsOwnChild) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  b->transform()->SetParent(a->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

}  // namespace
