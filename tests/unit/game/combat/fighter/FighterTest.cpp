// A fighter on the test template: its combo window, skills, reactions, pushes, effect
// folders and end-of-round pose, driven by its animation controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"
#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"
#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"
#include "tests/support/CombatTest.h"

using game::Combat_ActionRole;
using game::CombatRoleState;

namespace {

class FighterTest : public testing_support::CombatTest {
 protected:
  // Two fighters face to face at the centre, 1.5 apart, the others far off and the bots idle.
  void SetUpRound(int mode = 1, const std::function<void()>& beforeSpawn = {}) {
    game::IOManagerData::SetRoundMode(mode);
    game::IOManagerData::RandRoundPlayer();
    gc();
    if (beforeSpawn) beforeSpawn();
    BuildArena(6);
    app_->Step();
    game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
    for (int i = 1; i < 6; ++i) Fighter(i)->GetComponent<game::Combat_ActionAI>()->SetEnabled(false);
    for (int i = 2; i < 6; ++i) Place(Fighter(i), {30.0f + 6 * i, 0, 30}, 0);
    a_ = Fighter(0);
    b_ = Fighter(1);
    Place(a_, {0, 0, 0}, 0);
    Place(b_, {0, 0, 1.5f}, 180);
    app_->StepFrames(2);
  }
  engine::Animator* Anim(Combat_ActionRole* r) { return r->animator(); }
  std::string StateName(Combat_ActionRole* r) { return Anim(r)->GetCurrentAnimatorStateInfo(0).name(); }
  engine::Vector3 Velocity(Combat_ActionRole* r) { return r->GetComponent<engine::Rigidbody>()->velocity(); }
  // Holds a fighter still, for a push to be measured from rest.
  void Still(Combat_ActionRole* r) {
    r->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    app_->Step();
  }
  Combat_ActionRole* a_ = nullptr;
  Combat_ActionRole* b_ = nullptr;
};

TEST_F(FighterTest, TheComboWindowOpensAtHalfAndClosesAtNineTenths) {
  SetUpRound();
  auto* attack = a_->attackComponet.get();
  for (auto [t, next] : {std::pair{0.49f, false}, {0.51f, true}, {0.89f, true}, {0.91f, false}}) {
    SCOPED_TRACE(t);
    attack->ComboCount = 1;
    Anim(a_)->SetInteger("ComboCount", 1);
    Anim(a_)->Play("ComboAttack1", t);
    Anim(a_)->speed = 0;  // holds the clip at t
    app_->Step();
    ASSERT_EQ(a_->state, CombatRoleState::Attack);
    a_->Attack();
    EXPECT_EQ(attack->ComboCount, next ? 2 : 1);
    EXPECT_EQ(Anim(a_)->GetInteger("ComboCount"), next ? 2 : 1);
    app_->Step();
    EXPECT_EQ(StateName(a_), next ? "ComboAttack2" : "ComboAttack1");
  }
}

TEST_F(FighterTest, AFullComboStrikesThreeTimesAndEndsBackInIdle) {
  SetUpRound();
  const int hp = P(1).currentHP;
  a_->Attack();
  a_->Attack();  // the same frame: lost
  app_->Step();
  EXPECT_EQ(StateName(a_), "ComboAttack1");
  EXPECT_EQ(a_->attackComponet->ComboCount, 1);
  for (int step = 2; step <= 3; ++step) {
    ASSERT_TRUE(StepUntil([&] { return Anim(a_)->GetCurrentAnimatorStateInfo(0).normalizedTime() > 0.6f; }, 60));
    a_->Attack();
    app_->Step();
    EXPECT_EQ(StateName(a_), "ComboAttack" + std::to_string(step));
    // The other fighter is knocked back by each strike; put it back in reach.
    Place(b_, {0, 0, 1.5f}, 180);
  }
  ASSERT_TRUE(StepUntil([&] { return a_->state == CombatRoleState::Idle; }, 80));
  EXPECT_EQ(a_->attackComponet->ComboCount, 0);
  EXPECT_EQ(Anim(a_)->GetInteger("ComboCount"), 0);
  // Light hits of 500 (equal attack and defence at level 0) from each of the three steps.
  EXPECT_LE(P(1).currentHP, hp - 500 * 2);
  EXPECT_EQ(P(0).damageValue, hp - P(1).currentHP);
  a_->Attack();
  app_->Step();
  EXPECT_EQ(StateName(a_), "ComboAttack1") << "a new combo once the last has ended";
}

// A hit in the frame a combo begins plays the reaction before the first step ever starts; the
// fighter can still start a combo once it stands again.
TEST_F(FighterTest, AComboCutBeforeItsFirstStepLeavesTheFighterFreeToAttack) {
  SetUpRound();
  a_->Attack();
  a_->HurtByPlayer(b_, false, -1);
  app_->Step();
  EXPECT_EQ(StateName(a_), "Hurt");
  ASSERT_TRUE(StepUntil([&] { return a_->state == CombatRoleState::Idle; }, 80));
  a_->Attack();
  app_->Step();
  EXPECT_EQ(StateName(a_), "ComboAttack1");
  ASSERT_TRUE(StepUntil([&] { return a_->state == CombatRoleState::Idle; }, 80));
  EXPECT_EQ(a_->attackComponet->ComboCount, 0) << "and that combo ends as any other";
}

TEST_F(FighterTest, LightAndHeavyHitsReactAndPushDifferently) {
  SetUpRound();
  Still(b_);
  b_->HurtByPlayer(a_, false, -1);
  app_->Step();
  EXPECT_EQ(StateName(b_), "Hurt");
  EXPECT_EQ(b_->state, CombatRoleState::Hurt);
  const float light = Velocity(b_).z;
  EXPECT_GT(light, 0) << "pushed away from the attacker, along +z";
  ASSERT_TRUE(StepUntil([&] { return b_->state == CombatRoleState::Idle; }, 60)) << "HurtOver leads back to idle";
  Place(b_, {0, 0, 1.5f}, 180);
  Still(b_);
  b_->HurtByPlayer(a_, true, -1);
  app_->Step();
  EXPECT_EQ(StateName(b_), "Hit");
  const float heavy = Velocity(b_).z;
  EXPECT_GT(heavy, light * 1.3f) << "450 against 300";
  // The pushed fighter turns to face where the push came from.
  EXPECT_NEAR(b_->transform()->forward().z, -1, 1e-3);
}

TEST_F(FighterTest, SkillsAndJumpsTakeDamageWithoutReactionButStillFall) {
  SetUpRound(1, [&] { P(1).skillIndex = {3}; });
  ASSERT_TRUE(b_->UseSkill(0));
  app_->Step();
  ASSERT_EQ(b_->state, CombatRoleState::Skill);
  EXPECT_EQ(StateName(b_), "Skill3");
  Still(b_);
  const int hp = P(1).currentHP;
  b_->HurtByPlayer(a_, true, -1);
  app_->Step();
  EXPECT_LT(P(1).currentHP, hp);
  EXPECT_EQ(b_->state, CombatRoleState::Skill) << "no reaction";
  EXPECT_NEAR(Velocity(b_).z, 0, 1e-3) << "no push";
  P(1).currentHP = 10;
  b_->HurtByPlayer(a_, false, -1);
  EXPECT_TRUE(b_->IsDead());
  app_->Step();
  EXPECT_EQ(StateName(b_), "Dead");
  EXPECT_GT(Velocity(b_).z, 0) << "the fall pushes away from the killer";
  const int after = P(1).currentHP;
  b_->HurtByPlayer(a_, false, -1);
  EXPECT_EQ(P(1).currentHP, after) << "a fallen fighter ignores hits";
}

TEST_F(FighterTest, AJumpingFighterIsHurtWithoutReaction) {
  SetUpRound();
  // A first walking step finds the ground; then the jump.
  b_->Move({1, 0, 0});
  app_->StepFrames(2);
  b_->Jump();
  app_->Step();
  ASSERT_EQ(b_->state, CombatRoleState::Jump);
  const int hp = P(1).currentHP;
  b_->HurtByPlayer(a_, false, -1);
  app_->Step();
  EXPECT_LT(P(1).currentHP, hp);
  EXPECT_EQ(b_->state, CombatRoleState::Jump);
}

TEST_F(FighterTest, ASkillCancelsTheComboAndAHitCancelsItToo) {
  SetUpRound(1, [&] { P(0).skillIndex = {4}; });
  a_->Attack();
  app_->StepFrames(3);
  ASSERT_EQ(a_->state, CombatRoleState::Attack);
  EXPECT_TRUE(a_->UseSkill(0));
  EXPECT_EQ(a_->attackComponet->ComboCount, 0);
  app_->Step();
  EXPECT_EQ(StateName(a_), "Skill4");
  EXPECT_EQ(a_->skillComponent->currentUsingSelfSkillIndex, 0);
  EXPECT_FALSE(a_->UseSkill(0)) << "in Skill no skill starts, and the slot cools down";
  EXPECT_GT(P(0).skillCDTimer[0], 0);
  EXPECT_FALSE(a_->UseSkill(1)) << "a slot the role does not have";
  ASSERT_TRUE(StepUntil([&] { return a_->state == CombatRoleState::Idle; }, 80)) << "the skill's end fades to idle";

  b_->Attack();
  app_->StepFrames(3);
  ASSERT_EQ(b_->state, CombatRoleState::Attack);
  b_->HurtByPlayer(a_, false, -1);
  EXPECT_EQ(b_->attackComponet->ComboCount, 0);
  app_->Step();
  EXPECT_EQ(StateName(b_), "Hurt");
}

TEST_F(FighterTest, TheDashPushesBackwardsForNegativeForceAndNotAtAllForZero) {
  SetUpRound();
  Place(a_, {0, 0, -5}, 0);
  Still(a_);
  a_->SkillMove(-300, 0);
  app_->Step();
  EXPECT_LT(Velocity(a_).z, -0.1f) << "300 backwards";
  const float back = -Velocity(a_).z;
  Still(a_);
  a_->SkillMove(0, 0);
  app_->Step();
  EXPECT_NEAR(Velocity(a_).z, 0, 1e-4);
  Still(a_);
  a_->SkillMove(300, 0);
  app_->Step();
  EXPECT_NEAR(Velocity(a_).z, back, 1e-3) << "the same push forwards";
  Still(a_);
  a_->SkillMove(0, 500.9f);
  app_->Step();
  EXPECT_GT(Velocity(a_).y, 0) << "an up force lifts";
}

TEST_F(FighterTest, AFighterKeepsTheEffectsOfItsOwnSkillsOnly) {
  SetUpRound(1, [&] { P(0).skillIndex = {2, 5}; });
  engine::Transform* root = a_->transform();
  app_->Step();
  EXPECT_EQ(root->Find("Effect_Skill"), nullptr);
  for (int n = 0; n < 8; ++n) {
    const bool own = n == 2 || n == 5;
    for (const char* part : {"_A", "_B"}) {
      engine::Transform* effect = root->Find("Skill" + std::to_string(n) + part);
      EXPECT_EQ(effect != nullptr, own) << n << part;
    }
  }
  const auto& effects = a_->skillComponent->selfEffects;
  ASSERT_EQ(effects.size(), 8u);
  EXPECT_EQ(effects[2][1].effectObj->name(), "Skill2_B");
  EXPECT_EQ(effects[5][0].effectObj->name(), "Skill5_A");
  EXPECT_EQ(effects[5][0].effectObj->transform()->parent(), root);
}

TEST_F(FighterTest, TheEndOfTheRoundPoseIsTakenOnce) {
  SetUpRound();
  a_->Move({0, 0, 1});
  a_->attackComponet->ComboCount = 2;
  Anim(a_)->SetInteger("ComboCount", 2);
  app_->Step();
  game::IOManagerData::RoundData->GameState = game::IOGameState::GameOver;
  app_->Step();
  EXPECT_TRUE(a_->isGameOver);
  EXPECT_FALSE(Anim(a_)->GetBool("Moving"));
  EXPECT_EQ(Anim(a_)->GetInteger("ComboCount"), 0);
  EXPECT_EQ(a_->attackComponet->ComboCount, 2) << "the component's own count stays";
  Anim(a_)->SetBool("Moving", true);
  app_->Step();
  EXPECT_TRUE(Anim(a_)->GetBool("Moving")) << "once only";
  a_->Move({0, 0, 1});
  EXPECT_FALSE(Anim(a_)->GetBool("Jumping"));
}

TEST_F(FighterTest, ABadStrikeStringIsSkippedWithOneWarningPerClipAndText) {
  SetUpRound();
  a_->Attack();
  app_->Step();
  ASSERT_EQ(a_->state, CombatRoleState::Attack);
  const int hp = P(1).currentHP;
  engine::LogCapture log;
  engine::EventArgs bad;
  bad.stringParameter = "HitType=Circle;Distance=far";
  // Every fighter strikes with the same clips, many times a round.
  for (int i = 0; i < 3; ++i) a_->attackComponet->OnAniAttackTriEvent(bad);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
            (std::vector<std::string>{"Strike of clip \"ComboAttack1\" on Player 0 skipped: "
                                      "\"HitType=Circle;Distance=far\": Distance \"far\" is not a decimal number"}));
  EXPECT_EQ(P(1).currentHP, hp);
  engine::EventArgs other;
  other.stringParameter = "HitType=Circle;Angle=wide";
  a_->attackComponet->OnAniAttackTriEvent(other);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 2u) << "another text of the clip is told of too";
  engine::EventArgs good;
  good.stringParameter = "HitType=Circle;Distance=0";  // 2 with the offset
  a_->attackComponet->OnAniAttackTriEvent(good);
  EXPECT_LT(P(1).currentHP, hp);
}

TEST_F(FighterTest, ActionsWaitForTheRoundAndAreRefusedToTheFallen) {
  SetUpRound();
  game::IOManagerData::RoundData->GameState = game::IOGameState::StartCount;
  a_->Move({1, 0, 0});
  app_->Step();
  EXPECT_EQ(a_->state, CombatRoleState::Idle) << "a move before the round stops instead";
  game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
  P(0).isReliving = true;
  P(0).reliveTimer = 100;
  a_->Attack();
  a_->Move({1, 0, 0});
  app_->Step();
  EXPECT_EQ(a_->state, CombatRoleState::Idle);
  EXPECT_FALSE(a_->UseSkill(0));
}

}  // namespace
