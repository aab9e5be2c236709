// Bullets: firing, flight, what they pass through, the blast around the impact that strikes
// for the shooter, and expiry.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_BaseBullet.h"
#include "game/combat/objects/Combat_BulletController.h"
#include "game/combat/objects/Combat_NPC_Tank.h"
#include "tests/support/WorldObjectsTest.h"

using game::BulletBelongType;
using game::Combat_BaseBullet;
using game::Combat_BulletController;
using testing_support::TestNPC;
using testing_support::WorldObjectsTest;

namespace {

// Several tests set a bullet off by calling OnTriggerEnter by hand, which fixes the point of
// impact exactly. The shooter, with an attack value of 100, starts at (-20, 0, -20), far from
// those blasts.
class Bullets : public WorldObjectsTest {
 protected:
  void SetUp() override {
    OpenArena(mode_);
    ParkFighters();
    shooter_ = AddNPC({-20, 0, -20}, 1);
    shooter_->AttackValue = 100;
  }
  // A bullet of `shooter` at `at`, flying along +z.
  Combat_BaseBullet* Fire(game::Combat_BaseOBJ* shooter, engine::Vector3 at) {
    return Combat_BulletController::Shot({}, 0, at, {0, 0, 0}, BulletBelongType::NPC, shooter, false, -1);
  }
  engine::BoxCollider* Box(const std::string& name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    // Set in world space after the parenting, so the box lands at `at` wherever its parent stands.
    go->transform()->SetPosition(at);
    return go->AddComponent<engine::BoxCollider>();
  }
  TestNPC* shooter_ = nullptr;
  int mode_ = 1;  // the bundled settings' timed solo round
};

// The bundled settings' mode 2 is a team mode.
class TeamBullets : public Bullets {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, which opens the arena with
  // mode_.
  TeamBullets() { mode_ = 2; }
};

TEST_F(Bullets, FlyAheadAndPassThroughTheShooterAndItsChildrenButNotItsGrandchildren) {
  Place(shooter_, {0, 1, 0});
  shooter_->gameObject()->AddComponent<engine::BoxCollider>();
  // All three boxes where the bullet leaves.
  engine::BoxCollider* arm = Box("Arm", {0, 1, 0}, shooter_->transform());
  engine::BoxCollider* hand = Box("Hand", {0, 1, 0}, arm->transform());
  // Inactive while the first bullet flies, so only the boxes of the shooter and the arm overlap
  // it; these account for the two entries expected in PassSelf.
  hand->gameObject()->SetActive(false);
  Combat_BaseBullet* bullet = Fire(shooter_, {0, 1, 0});
  ASSERT_NE(bullet, nullptr);
  const engine::ObjectRef<Combat_BaseBullet> ref(bullet);
  EXPECT_EQ(bullet->PassSelf.size(), 2u);
  app_->StepFrames(2);
  ASSERT_TRUE(ref) << "inside its shooter and the shooter's arm it flies on";
  EXPECT_FALSE(bullet->isCol);
  // Speed 30 over two steps of 0.02 s gives 1.2.
  EXPECT_NEAR(bullet->transform()->position().z, 30 * 0.04f, 1e-3f);

  Combat_BaseBullet* second = Fire(shooter_, {0, 1, 0});
  hand->gameObject()->SetActive(true);
  // The bullet is expected to be destroyed during the step, so it is watched through a reference
  // that then turns false; the raw pointer must not be used afterwards.
  const engine::ObjectRef<Combat_BaseBullet> ref2(second);
  app_->Step();
  EXPECT_FALSE(ref2) << "the hand on the arm sets it off";
  EXPECT_NE(engine::GameObject::Find("Boom"), nullptr) << "its burst";
}

TEST_F(Bullets, TheBlastHurtsWhatIsStrictlyCloserThanItsRadiusAsTheShooterWould) {
  Place(Fighter(1), {12.9f, 0, 10});
  Place(Fighter(2), {10, 0, 13});
  engine::BoxCollider* wall = Box("Wall", {50, 50, 50});
  const int life1 = P(1).currentHP, life2 = P(2).currentHP;
  Combat_BaseBullet* bullet = Fire(shooter_, {10, 0, 10});
  // The wall is far off at (50, 50, 50), so the damage below shows that the blast is measured from
  // the bullet's position and not from what it touched.
  bullet->OnTriggerEnter(wall);
  EXPECT_TRUE(bullet->isCol);
  EXPECT_EQ(P(1).currentHP, life1 - 100) << "2.9 from the impact, the shooter's attack value";
  EXPECT_EQ(P(2).currentHP, life2) << "3.0 from it";
  bullet->OnTriggerEnter(wall);
  EXPECT_EQ(P(1).currentHP, life1 - 100) << "it bursts once";
}

TEST_F(TeamBullets, ATanksBulletSparesItsOwnTeam) {
  auto* tank = SpawnNPC<game::Combat_NPC_Tank>("Prefabs/Test/Tank", {-20, 0, 20});
  tank->Team = P(1).team;
  // The search starts at fighter 2 and stops at the first one on another team than fighter 1; it
  // relies on mode 2 having one.
  int other = 2;
  while (P(other).team == P(1).team) ++other;
  // Both are 1 from the impact on opposite sides, so only the team can explain the difference.
  Place(Fighter(1), {11, 0, 10});
  Place(Fighter(other), {9, 0, 10});
  const int life1 = P(1).currentHP, lifeOther = P(other).currentHP;
  Fire(tank, {10, 0, 10})->OnTriggerEnter(Box("Wall", {50, 50, 50}));
  EXPECT_EQ(P(1).currentHP, life1);
  EXPECT_EQ(P(other).currentHP, lifeOther - tank->AttackValue);
}

TEST_F(Bullets, ABulletThatTouchesNothingIsGoneFiveSecondsAfterFiring) {
  const engine::ObjectRef<Combat_BaseBullet> ref(Fire(shooter_, {0, 20, 0}));
  // 249 steps of 0.02 s are 4.98 s, and three more make 5.04 s.
  app_->StepFrames(249);
  EXPECT_TRUE(ref);
  app_->StepFrames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::GameObject::Find("Boom"), nullptr) << "it vanishes without a burst";
}

TEST_F(Bullets, TheBurstOfAFallenOrVanishedShooterHitsNothing) {
  Place(Fighter(1), {11, 0, 10});
  const int life = P(1).currentHP;
  engine::BoxCollider* wall = Box("Wall", {50, 50, 50});
  Combat_BaseBullet* fallen = Fire(shooter_, {10, 0, 10});
  // The hit points go after the shot, so it is the shooter's state at the impact that counts, not
  // at the firing. The bullet still bursts, only without damage.
  shooter_->CurrentHP = 0;
  fallen->OnTriggerEnter(wall);
  EXPECT_TRUE(fallen->isCol);
  TestNPC* gone = AddNPC({-20, 0, 20}, 1);
  gone->AttackValue = 100;
  Combat_BaseBullet* orphan = Fire(gone, {10, 0, 10});
  // Destroyed at once, so the bullet outlives its shooter. Fighter 1 is 1 from both bursts, and
  // the last check covers the two together.
  engine::Object::DestroyImmediate(gone->gameObject());
  orphan->OnTriggerEnter(wall);
  EXPECT_EQ(P(1).currentHP, life);
}

}  // namespace
