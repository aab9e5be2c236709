// The base movement and damage components: ground tests and jumps, pushes, the swing, and
// the damage pipeline of objects that are not fighters.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"
#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"
#include "tests/support/CombatTest.h"

using game::Combat_ForcePushType;
using game::CombatRoleState;
using testing_support::CombatTest;

namespace {

// A damage component of an NPC-like object whose life is counted here.
class CountedDamage : public game::Combat_Base_DamageComponent {
 public:
  int life = 100, reports = 0, hurts = 0, hits = 0, deaths = 0;
  void Init() override {
    IS_OPEN_SHAKE = true;
    Combat_Base_DamageComponent::Init();
  }
  void DoHurtByPlayerLogic(game::Combat_BaseRole*, int v) override { life -= v, ++reports; }
  void DoHurtByItemLogic(game::Combat_Item*, int v) override { life -= v, ++reports; }
  void DoHurtByNPCLogic(game::Combat_BaseNPC*, int v) override { life -= v, ++reports; }
  bool GetIsDead() override { return life <= 0; }
  void WhenHurt() override { ++hurts; }
  void WhenHit() override { ++hits; }
  void WhenDead() override { ++deaths; }
  void WhenBroke() override {}
  void BrokeOver() override {}
};

class Movement : public CombatTest {
 protected:
  void SetUp() override {
    OpenArena(1);
    for (int i = 1; i < 6; ++i) Place(Fighter(i), {30.0f + 6 * i, 0, 30});
    f_ = Fighter(0);
    move_ = f_->movementComponet.get();
    Place(f_, {0, 0, 0});
    app_->StepFrames(3);
  }
  game::Combat_ActionRole* f_ = nullptr;
  game::Combat_ActionRole_MovementComponet* move_ = nullptr;
};

TEST_F(Movement, NoSecondJumpWithinThreeTenthsOfSteps) {
  f_->Move({0, 0, 1});
  app_->StepFrames(2);
  ASSERT_TRUE(move_->Jump());
  EXPECT_NEAR(move_->jumpwaitTimer, 0.3f, 1e-6);
  // Back on the ground at once: the rays touch it, yet the wait holds for 0.3 s of steps.
  f_->transform()->SetPosition({f_->transform()->position().x, 0, f_->transform()->position().z});
  int steps = 0;
  while (move_->jumpwaitTimer > 0 && steps < 100) {
    move_->CheckIsGrounded();
    EXPECT_FALSE(move_->Jump()) << steps;
    ++steps;
  }
  EXPECT_EQ(steps, 16) << "0.3 less 15 steps of 0.02 is still a hair above 0 in single precision";
  move_->CheckIsGrounded();
  EXPECT_TRUE(move_->isGround);
  EXPECT_TRUE(move_->Jump());
}

TEST_F(Movement, WalkingMovesTheTransformAtTheSettingsSpeedAndFacesTheWay) {
  f_->Move({3, 7, 0});  // only the horizontal part, normalised
  EXPECT_EQ(move_->direction, engine::Vector3(1, 0, 0));
  app_->Step();
  ASSERT_EQ(f_->state, CombatRoleState::Moving);
  const float x0 = f_->transform()->position().x;
  app_->StepFrames(10);
  EXPECT_NEAR(f_->transform()->position().x - x0, 8 * 0.02f * 10, 0.02f);
  EXPECT_NEAR(f_->transform()->forward().x, 1, 1e-4);
  f_->Move({0, 0, 0});
  EXPECT_EQ(move_->direction, engine::Vector3(0, 0, 0));
  EXPECT_TRUE(f_->animator()->GetBool("Moving")) << "a zero move still tells the animation";
}

TEST_F(Movement, PushesFollowTheirDirection) {
  auto velocityAfter = [&](Combat_ForcePushType t, engine::Vector3 from) {
    Place(f_, {0, 0, 0}, 90);  // facing +x
    f_->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    app_->Step();
    move_->AddForce(t, 300, from);
    app_->Step();
    return f_->GetComponent<engine::Rigidbody>()->velocity();
  };
  EXPECT_GT(velocityAfter(Combat_ForcePushType::Forward, {}).x, 0.1f);
  EXPECT_LT(velocityAfter(Combat_ForcePushType::Back, {}).x, -0.1f);
  EXPECT_GT(velocityAfter(Combat_ForcePushType::Up, {}).y, 0.1f);
  const engine::Vector3 away = velocityAfter(Combat_ForcePushType::AwayTarget, {0, 5, -4});
  EXPECT_GT(away.z, 0.1f) << "away from the source, heights aside";
  EXPECT_NEAR(f_->transform()->forward().z, -1, 1e-4) << "turned towards the source";
  const engine::Vector3 none = velocityAfter(Combat_ForcePushType::AwayTarget, {0, 9, 0});
  EXPECT_NEAR(none.x, 0, 1e-4) << "a source straight above pushes with zero force";
  EXPECT_NEAR(none.z, 0, 1e-4);
  EXPECT_NEAR(f_->transform()->forward().x, 1, 1e-4) << "and leaves the heading";
}

TEST_F(CombatTest, TheSwingGoesToSixDegreesEachWayAndSettles) {
  auto* obj = engine::GameObject::Create("Barrel");
  auto* damage = obj->AddComponent<CountedDamage>();
  obj->transform()->SetEulerAngles({0, 30, 0});
  damage->CheckDead(false, true);
  EXPECT_EQ(damage->hurts, 0) << "hard: no reaction";
  float most = 0, least = 0;
  for (int frame = 0; frame < 13; ++frame) {  // 0.25 s
    app_->Step();
    most = std::max(most, damage->rotz);
    least = std::min(least, damage->rotz);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(obj->transform()->eulerAngles().z, damage->rotz), 0, 1e-3);
    EXPECT_NEAR(obj->transform()->eulerAngles().y, 30, 1e-3);
  }
  EXPECT_FLOAT_EQ(most, 6);
  EXPECT_FLOAT_EQ(least, -6);
  for (int frame = 0; frame < 13; ++frame) app_->Step();  // the next 0.25 s
  EXPECT_EQ(damage->rotz, 0);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(obj->transform()->eulerAngles().z, 0), 0, 1e-3);
}

TEST_F(CombatTest, ObjectsThatAreNotFightersTakeHitsOnlyWhileAlive) {
  UseAllModes();
  StartRound(1);
  BuildArena(0);
  auto* attacker = AddRole(0, {0, 0, 0});
  auto* npc = AddNPC({1, 0, 0}, -1);
  auto* item = AddItem({2, 0, 0});
  item->AttackValue = 40.9f;
  auto* obj = engine::GameObject::Create("Crate");
  auto* damage = obj->AddComponent<CountedDamage>();
  npc->AttackValue = 30;
  EXPECT_FALSE(damage->HurtByNPC(npc, false, false));
  EXPECT_EQ(damage->life, 70);
  EXPECT_EQ(damage->hurts, 1);
  EXPECT_FALSE(damage->HurtByItem(item, true, false));
  EXPECT_EQ(damage->life, 30) << "an item's value truncated";
  EXPECT_EQ(damage->hits, 1);
  // A fighter's hit on a non-fighter is its bare attack (500 at level 0).
  EXPECT_TRUE(damage->HurtByPlayer(attacker, false, false, -1));
  EXPECT_EQ(damage->life, -470);
  EXPECT_EQ(damage->deaths, 1);
  EXPECT_TRUE(damage->HurtByPlayer(attacker, false, false, -1));
  EXPECT_TRUE(damage->HurtByNPC(npc, false, false));
  EXPECT_EQ(damage->reports, 3) << "a dead object reports nothing more";
  EXPECT_EQ(damage->deaths, 1);
}

}  // namespace
