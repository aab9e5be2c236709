// Soldiers: the lane, the chase, striking what blocks the way, melee strikes and shots, hits
// and knock-backs, and the fall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EventArgs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_AttackComponet.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_MoveComponent.h"
#include "game/combat/objects/Combat_Bullet_War.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "tests/support/WorldObjectsTest.h"

using game::Combat_ItemBrokeEffectType;
using game::Combat_NPC_BaseMobaSoldier;
using game::Combat_NPC_BaseMobaSoldier_AI;
using game::CombatRoleState;
using testing_support::WorldObjectsTest;

namespace {

class Soldiers : public WorldObjectsTest {
 protected:
  void SetUp() override {
    OpenArena(1);
    ParkFighters();
    // The lane runs to z = 100, beyond the test arena's floor.
    engine::GameObject* lane = engine::GameObject::Create("LaneFloor");
    lane->transform()->SetPosition({-17, -0.5f, 50});
    lane->AddComponent<engine::BoxCollider>()->size = {10, 1, 130};
  }
  Combat_NPC_BaseMobaSoldier* Soldier(engine::Vector3 at, float yaw = 0, const char* tpl = "Prefabs/Test/Soldier") {
    return SpawnNPC<Combat_NPC_BaseMobaSoldier>(tpl, at, yaw);
  }
  Combat_NPC_BaseMobaSoldier_AI* Brain(Combat_NPC_BaseMobaSoldier* s) {
    return s->GetComponent<Combat_NPC_BaseMobaSoldier_AI>();
  }
  engine::Vector3 Velocity(game::Combat_BaseOBJ* o) { return o->GetComponent<engine::Rigidbody>()->velocity(); }
  static engine::GameObject* Wall(engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition(at);
    wall->AddComponent<engine::BoxCollider>()->size = size;
    return wall;
  }
  // A soldier bound north up its lane from z = -9, with something it cannot harm standing in
  // its way at z = -4, is past it within 6 s without ever striking.
  void PassesOnItsLane() {
    Combat_NPC_BaseMobaSoldier* s = Soldier({-17, 0, -9});
    Brain(s)->currentPathIndex = 1;
    bool struck = false;
    for (int frame = 0; frame < 300 && s->transform()->position().z < 0; ++frame) {
      app_->Step();
      struck |= s->state == CombatRoleState::Attack;
    }
    EXPECT_FALSE(struck);
    EXPECT_GT(s->transform()->position().z, 0) << "still held up";
    EXPECT_EQ(Brain(s)->currentPathIndex, 1);
  }
  engine::EventArgs Strike(const std::string& text) {
    engine::EventArgs e;
    e.stringParameter = text;
    return e;
  }
};

TEST_F(Soldiers, WalkTheLaneToItsEndAndStandThere) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({-17, 0, -14});
  EXPECT_EQ(s->movementComponet->MoveSpeed, 4) << "the fight's 8 times its 0.5";
  ASSERT_EQ(Brain(s)->path.size(), 2u);
  app_->StepFrames(50);
  EXPECT_EQ(s->state, CombatRoleState::Moving);
  EXPECT_TRUE(s->GetComponent<engine::Animator>()->GetBool("Moving"));
  EXPECT_EQ(Brain(s)->currentPathIndex, 1) << "the lane's start is reached";
  app_->StepFrames(50);
  EXPECT_NEAR(s->transform()->position().x, -17, 0.01f);
  EXPECT_GT(s->transform()->position().z, -7);

  Place(s, {-17, 0, 98});
  ASSERT_TRUE(StepUntil([&] { return Brain(s)->currentPathIndex == 2; }, 100));
  app_->StepFrames(5);
  EXPECT_EQ(s->state, CombatRoleState::Idle);
  const engine::Vector3 end = s->transform()->position();
  app_->StepFrames(50);
  EXPECT_LT(engine::Vector3::Distance(s->transform()->position(), end), 0.01f);
  EXPECT_FALSE(s->GetComponent<engine::Animator>()->GetBool("Moving"));
}

TEST_F(Soldiers, ChaseATargetUntilTheirTimeForItRunsOutThenGoBackToTheLane) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  Place(Fighter(1), {5, 0, 0});
  app_->Step();
  ASSERT_EQ(Brain(s)->currentTargetOBJ.get(), Fighter(1));
  Place(Fighter(1), {30, 0, 0});  // out of its finding range: it follows all the same
  app_->StepFrames(100);
  EXPECT_EQ(Brain(s)->currentTargetOBJ.get(), Fighter(1));
  EXPECT_GT(s->transform()->position().x, 7);
  ASSERT_TRUE(StepUntil([&] { return !Brain(s)->currentTargetOBJ; }, 60)) << "3 s for this target";
  EXPECT_EQ(Brain(s)->currentAttackTargetTimer, 0);
  const float x = s->transform()->position().x;
  app_->StepFrames(25);
  EXPECT_LT(s->transform()->position().x, x - 1.5f) << "back towards the lane's start at (-17, 0, -10)";
  EXPECT_EQ(Brain(s)->currentTargetOBJ.get(), nullptr);
}

TEST_F(Soldiers, StrikeACrateInTheirWayEveryWaitTimeInsteadOfWalkingOn) {
  game::Combat_Item* crate = SpawnItem("Prefabs/Test/Tree", {-17, 0, -12});
  crate->currentHP = 100000;
  Combat_NPC_BaseMobaSoldier* s = Soldier({-17, 0, -14.5f});
  std::vector<int> attacks;
  CombatRoleState last = s->state;
  for (int frame = 0; frame < 250; ++frame) {
    app_->Step();
    if (s->state == CombatRoleState::Attack && last != CombatRoleState::Attack) attacks.push_back(frame);
    last = s->state;
  }
  ASSERT_EQ(attacks.size(), 4u) << "every 1.5 s for 5 s";
  for (size_t i = 1; i < attacks.size(); ++i) EXPECT_NEAR(attacks[i] - attacks[i - 1], 75, 1);
  EXPECT_EQ(crate->currentHP, 100000 - 4 * 100) << "each strike reaches it";
  EXPECT_LT(s->transform()->position().z, -12.5f) << "it never walked through";
}

TEST_F(Soldiers, StepAroundAWallAndWalkOn) {
  Wall({-17, 1, -4}, {3, 2, 0.5f});
  PassesOnItsLane();
}

TEST_F(Soldiers, StepAroundAFallenSoldierAndWalkOn) {
  Combat_NPC_BaseMobaSoldier* fallen = Soldier({-17, 0, -4});
  fallen->CurrentHP = 1;
  fallen->HurtByPlayer(Fighter(0), false, -1);
  ASSERT_EQ(fallen->state, CombatRoleState::Dead);
  Place(fallen, {-17, 0, -4});
  fallen->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  PassesOnItsLane();
}

// A breakable as broad as a building: from its wall a blow cannot reach its middle, where blows
// land, so the soldier goes round it rather than beat at it from there.
TEST_F(Soldiers, StepAroundABuildingWhoseMiddleTheirBlowCannotReach) {
  game::Combat_Item* block = SpawnItem("Prefabs/Test/Tree", {-17, 0, -1});
  block->GetComponent<engine::BoxCollider>()->size = {6, 2, 6};
  PassesOnItsLane();
}

// A wall beyond the lane's end is not in the way to it.
TEST_F(Soldiers, ReachTheLanesEndThoughAWallStandsBehindIt) {
  Wall({-17, 1, 103}, {6, 2, 0.5f});
  Combat_NPC_BaseMobaSoldier* s = Soldier({-17, 0, 97});
  Brain(s)->currentPathIndex = 1;
  EXPECT_TRUE(StepUntil([&] { return Brain(s)->currentPathIndex == 2; }, 150));
}

// A chase that runs into a wall is given up for the lane, and the soldier walks back to it
// instead of striking at the wall.
TEST_F(Soldiers, GiveUpAChaseIntoAWallForTheLane) {
  Wall({0, 1, 2.5f}, {6, 2, 0.5f});
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  Place(Fighter(1), {0, 0, 5});
  app_->Step();
  ASSERT_EQ(Brain(s)->currentTargetOBJ.get(), Fighter(1));
  bool struck = false;
  for (int frame = 0; frame < 60; ++frame) {
    app_->Step();
    struck |= s->state == CombatRoleState::Attack;
  }
  EXPECT_FALSE(struck);
  EXPECT_LT(s->transform()->position().x, -2) << "on its way to the lane's start at (-17, 0, -10)";
}

// A melee soldier walks up to a fighter in its way until its blow reaches, rather than swinging
// at it from the length of its probe.
TEST_F(Soldiers, WalkUpToAFighterUntilTheBlowReaches) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  Place(Fighter(1), {0, 0, 4.5f});
  ASSERT_TRUE(StepUntil([&] { return s->state == CombatRoleState::Attack; }, 100));
  EXPECT_LT(engine::Vector3::Distance(s->transform()->position(), Fighter(1)->transform()->position()), 3.0f)
      << "within its blow's circle of 3";
}

// A hit in the animation pass that ends an attack (a strike event of another just before the
// soldier's own clip ends) leaves that attack's end, "AttackOver", set while the soldier reels;
// a second hit likewise leaves the first reaction's end, "HurtOver". The next attack or
// reaction still plays through and hands the soldier back to idle, so it walks on instead of
// standing in it for the rest of the round.
TEST_F(Soldiers, AnEndLeftOverDoesNotCutTheNextAttackOrReactionShort) {
  game::Combat_BaseNPC* hitter = SpawnNPC("Prefabs/Test/Soldier", {20, 0, 20});
  Brain(static_cast<Combat_NPC_BaseMobaSoldier*>(hitter))->SetEnabled(false);
  hitter->Team = 2;
  float x = 0;
  for (const char* end : {"AttackOver", "HurtOver"}) {
    SCOPED_TRACE(end);
    Combat_NPC_BaseMobaSoldier* s = Soldier({x, 0, 0});
    x += 10;
    Brain(s)->SetEnabled(false);
    app_->StepFrames(2);
    s->GetComponent<engine::Animator>()->SetTrigger(end);
    if (std::string(end) == "AttackOver")
      ASSERT_TRUE(s->Attack());
    else
      s->HurtByNPC(hitter, false);
    app_->Step();
    EXPECT_NE(s->state, CombatRoleState::Idle);
    EXPECT_TRUE(StepUntil([&] { return s->state == CombatRoleState::Idle; }, 80)) << "it played to its end";
  }
}

TEST_F(Soldiers, AMeleeEventStrikesTheShapeItNamesWithLightHits) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  Brain(s)->SetEnabled(false);
  Place(Fighter(1), {2.9f, 0, 0});
  Place(Fighter(2), {0, 0, -3.1f});
  const int life1 = P(1).currentHP, life2 = P(2).currentHP;
  game::Combat_BaseMobaSoldier_AttackComponet* attack = s->attackComponent.get();
  attack->OnAniAttackTriEvent(Strike("HitType=Circle;Distance=3;IsHit=1"));
  EXPECT_EQ(P(1).currentHP, life1) << "only during an attack";
  s->state = CombatRoleState::Attack;
  for (const char* nothing : {"HitType=Ring;Distance=3", "Distance=3", "HitType=Circle;Distance=3;Angle"})
    attack->OnAniAttackTriEvent(Strike(nothing));
  EXPECT_EQ(P(1).currentHP, life1);
  attack->OnAniAttackTriEvent(Strike("HitType=Circle;Distance=3;IsHit=1"));
  EXPECT_EQ(P(1).currentHP, life1 - 100);
  EXPECT_EQ(P(2).currentHP, life2);
  attack->OnAniAttackTriEvent(Strike("HitType=Sector;Distance=4;Angle=30"));
  EXPECT_EQ(P(2).currentHP, life2) << "behind it";
}

TEST_F(Soldiers, AShooterFiresFromTwoAheadOfItsMuzzle) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0}, 90, "Prefabs/Test/Shooter");
  Brain(s)->SetEnabled(false);
  s->attackComponent->OnAniShotEvent();
  auto* bullet = engine::GameObject::Find("Bullet")->GetComponent<game::Combat_Bullet_War>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_LT(engine::Vector3::Distance(bullet->transform()->position(), {2.5f, 1.2f, 0}), 1e-4f);
  EXPECT_LT(engine::Vector3::Distance(bullet->transform()->forward(), {1, 0, 0}), 1e-4f);
  EXPECT_EQ(bullet->selfOBJ.get(), s);
  EXPECT_TRUE(EffectOn(s->gameObject(), "Muzzle/Flash"));
}

TEST_F(Soldiers, ASecondHitWhileHurtStillHurtsAndPushesAgain) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  Brain(s)->SetEnabled(false);
  s->CurrentHP = s->MaxHP = 100000;
  Place(Fighter(1), {-2, 0, 0});
  const int value = gc()->GetNormalAttackValue(1);
  s->HurtByPlayer(Fighter(1), false, -1);
  EXPECT_EQ(s->state, CombatRoleState::Hurt);
  EXPECT_EQ(s->CurrentHP, 100000 - value);
  app_->StepFrames(3);
  EXPECT_GT(Velocity(s).x, 0) << "away from the fighter";
  EXPECT_FALSE(s->Attack()) << "no attack while hurt";
  const float before = Velocity(s).x;
  s->HurtByPlayer(Fighter(1), true, -1);
  EXPECT_EQ(s->CurrentHP, 100000 - 2 * value);
  app_->Step();
  EXPECT_GT(Velocity(s).x, before);
  EXPECT_EQ(s->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name(), "hurt");
  ASSERT_TRUE(StepUntil([&] { return s->state == CombatRoleState::Idle; }, 60)) << "the hurt animation ends";
}

TEST_F(Soldiers, BlastsAndStrikesPushThemAsTheirHitSays) {
  struct Case {
    const char* tpl;
    Combat_ItemBrokeEffectType effect;
    bool hurts, up;
  };
  game::Combat_Item* big = SpawnItem("Prefabs/Test/Building", {-3, 0, 10});
  big->Init(Combat_ItemBrokeEffectType::BigBoom);
  game::Combat_Item* hitUp = SpawnItem("Prefabs/Test/ObsHitUp", {-3, 0, 20});
  game::Combat_Item* forceUp = SpawnItem("Prefabs/Test/ObsForceUp", {-3, 0, 30});
  game::Combat_Item* glass = SpawnItem("Prefabs/Test/Glass", {-3, 0, -10});
  // Each item's soldier stands 3 to its right.
  auto push = [&](game::Combat_Item* item, int* lost) {
    Combat_NPC_BaseMobaSoldier* s = Soldier(item->transform()->position() + engine::Vector3(3, 0, 0));
    Brain(s)->SetEnabled(false);
    app_->StepFrames(2);
    s->TriByItem(item);
    *lost = 1000 - s->CurrentHP;
    app_->Step();
    return Velocity(s);
  };
  int lost = 0;
  const engine::Vector3 byBig = push(big, &lost);
  EXPECT_EQ(lost, 500);
  const engine::Vector3 byHitUp = push(hitUp, &lost);
  EXPECT_EQ(lost, 750);
  EXPECT_GT(byBig.x, byHitUp.x * 1.3f) << "ForceAttackHit against ForceAttackHurt";
  EXPECT_GT(byHitUp.x, 0);
  EXPECT_LT(std::fabs(byHitUp.y), 0.1f) << "a strike pushes it away, not up";
  const engine::Vector3 byForceUp = push(forceUp, &lost);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(byForceUp.y, 1);
  const engine::Vector3 byGlass = push(glass, &lost);
  EXPECT_EQ(lost, 0);
  EXPECT_LT(byGlass.sqrMagnitude(), 0.01f);
}

TEST_F(Soldiers, TheFallenStayListedButOutOfEveryQueryAndStill) {
  Combat_NPC_BaseMobaSoldier* s = Soldier({0, 0, 0});
  s->CurrentHP = 1;
  s->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_EQ(s->state, CombatRoleState::Dead);
  app_->StepFrames(50);
  EXPECT_EQ(s->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name(), "dead");
  ASSERT_EQ(npcs_->NPCs.size(), 1u);
  EXPECT_EQ(npcs_->NPCs[0].get(), s);
  EXPECT_TRUE(world()->GetAliveOBJ(nullptr, game::Combat_GetObjType::NPC, false, false, -999).empty());
  const int hp = s->CurrentHP;
  s->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_EQ(s->CurrentHP, hp);
  EXPECT_FALSE(s->Attack());
  Place(Fighter(1), {s->transform()->position().x + 3, 0, 0});
  s->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});  // its fall's slide is over
  const engine::Vector3 at = s->transform()->position();
  app_->StepFrames(100);
  EXPECT_LT(engine::Vector3::Distance(s->transform()->position(), at), 0.01f) << "it no longer walks or chases";
  EXPECT_EQ(Brain(s)->currentTargetOBJ.get(), nullptr);
}

}  // namespace
