// The bot brain on real fighters: behaviours and their lengths, targets, the wall ray.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"
#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"
#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"
#include "game/match/IOActionFunc.h"
#include "tests/support/CombatTest.h"

using game::Combat_ActionAI;
using game::Combat_AIBehaviorType;
using testing_support::CombatTest;

namespace {

class Bots : public CombatTest {
 protected:
  void Open(int mode = 1) {
    OpenArena(mode);
    for (int i = 1; i < 6; ++i) Bot(i)->SetEnabled(false);
  }
  Combat_ActionAI* Bot(int i) { return Fighter(i)->GetComponent<Combat_ActionAI>(); }
  static bool Defensive(Combat_AIBehaviorType b) {
    return b == Combat_AIBehaviorType::DefenseStay || b == Combat_AIBehaviorType::DefenseRun ||
           b == Combat_AIBehaviorType::DefenseAttackAir;
  }
};

TEST_F(Bots, BehavioursLastTheirSettingsTimes) {
  Open();
  Combat_ActionAI* bot = Bot(1);
  int stays = 0, others = 0;
  for (int i = 0; i < 300; ++i) {
    bot->ChooseNewBehavior();
    EXPECT_NE(bot->currentAIBehavior, Combat_AIBehaviorType::None);
    EXPECT_EQ(bot->currentBehaviorTimer, 0);
    EXPECT_GE(bot->currentTargetDistance, 3);
    EXPECT_LE(bot->currentTargetDistance, 10);
    const bool stay = bot->currentAIBehavior == Combat_AIBehaviorType::DefenseStay;
    (stay ? stays : others) += 1;
    const float t = bot->currentBehaviorTime;
    EXPECT_TRUE(stay ? (t >= 1 && t <= 3) : (t >= 6 && t <= 12)) << t;
  }
  EXPECT_GT(stays, 0);
  EXPECT_GT(others, 0);
}

TEST_F(Bots, AStayingBotStandsStillUntilItsTimeIsUp) {
  Open();
  Combat_ActionAI* bot = Bot(1);
  Place(Fighter(1), {0, 0, 0});
  // Draw until a stay comes up, then let it run.
  for (int i = 0; i < 200 && bot->currentAIBehavior != Combat_AIBehaviorType::DefenseStay; ++i)
    bot->ChooseNewBehavior();
  ASSERT_EQ(bot->currentAIBehavior, Combat_AIBehaviorType::DefenseStay);
  const float length = bot->currentBehaviorTime;
  const engine::Vector3 at = Fighter(1)->transform()->position();
  bot->SetEnabled(true);
  int steps = 0;
  while ((bot->currentAIBehavior == Combat_AIBehaviorType::DefenseStay && bot->currentBehaviorTimer > 0) ||
         steps == 0) {
    app_->Step();
    ++steps;
    if (steps > 200) break;
    if (bot->currentBehaviorTimer <= length && bot->currentAIBehavior == Combat_AIBehaviorType::DefenseStay) {
      EXPECT_LT(engine::Vector3::Distance(Fighter(1)->transform()->position(), at), 0.05f) << steps;
    }
  }
  EXPECT_NEAR(steps * 0.02f, length, 0.05f);
}

TEST_F(Bots, AFullyOffensiveBotNeverDefendsNorLooksPastFighters) {
  ChangeCombatSettings([](engine::Json& c) { c["AISetting"]["LevelPercent"] = {0.5, 0.7, 1}; });
  Open();
  AddNPC({5, 0, 5}, -1);
  AddItem({-5, 0, 5});
  Combat_ActionAI* bot = Bot(2);
  bot->AILevel = 2;
  for (int i = 0; i < 300; ++i) {
    bot->ChooseNewBehavior();
    EXPECT_FALSE(Defensive(bot->currentAIBehavior));
    EXPECT_EQ(bot->currentTargetItem.get(), nullptr);
    ASSERT_NE(bot->currentTargetRole.get(), nullptr);
  }
}

TEST_F(Bots, TargetsAreNeverTeamMatesInATeamMode) {
  UseAllModes();
  Open(3);  // teams 0, 0, 0, 1, 1, 1
  for (int i = 1; i < 6; ++i) {
    Combat_ActionAI* bot = Bot(i);
    bot->AILevel = 2;
    for (int k = 0; k < 60; ++k) {
      bot->ChooseTarget();
      if (game::Combat_BaseRole* t = bot->currentTargetRole.get()) {
        EXPECT_NE(P(t->PlayerIndex).team, P(i).team);
      }
    }
  }
}

TEST_F(Bots, ATargetOnARoofGivesAPointAtTheCap) {
  Open();
  Combat_ActionAI* bot = Bot(1);
  bot->AILevel = 2;  // LevelPercent 1: always a fighter
  for (int i = 0; i < 6; ++i)
    if (i != 1) Place(Fighter(i), {3, 9, 3});
  bot->ChooseTarget();
  EXPECT_EQ(bot->currentTargetPos, engine::Vector3(3, 4, 3));
}

TEST_F(Bots, AWallIsAnsweredByAJumpOrASwingOnEveryStep) {
  Open();
  game::Combat_ActionRole* f = Fighter(1);
  Combat_ActionAI* bot = Bot(1);
  auto* wall = engine::GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, 0.9f});
  wall->AddComponent<engine::BoxCollider>()->size = {6, 2, 0.4f};
  int jumps = 0, swings = 0;
  for (int k = 0; k < 40; ++k) {
    Place(f, {0, 0, 0}, 0);
    f->attackComponet->Break();
    f->movementComponet->jumpwaitTimer = 0;
    f->movementComponet->isGround = true;
    f->state = game::CombatRoleState::Idle;
    bot->MoveToTarget({0, 0, 9});
    const bool jumped = f->movementComponet->jumpwaitTimer > 0;
    const bool swung = f->attackComponet->ComboCount == 1;
    EXPECT_NE(jumped, swung) << k;
    jumps += jumped, swings += swung;
  }
  EXPECT_GT(jumps, 5);
  EXPECT_GT(swings, 5);
  engine::Object::DestroyImmediate(wall);
  Place(f, {0, 0, 0}, 0);
  f->attackComponet->Break();
  f->movementComponet->jumpwaitTimer = 0;  // the loop's last answer may have been a jump
  bot->MoveToTarget({0, 0, 9});
  EXPECT_EQ(f->attackComponet->ComboCount, 0) << "no wall, no answer";
  EXPECT_EQ(f->movementComponet->jumpwaitTimer, 0);
}

TEST_F(Bots, ARevivedTargetIsDroppedOnTheNextStep) {
  Open();
  Combat_ActionAI* bot = Bot(1);
  bot->AILevel = 2;
  Place(Fighter(1), {0, 0, 0});
  Place(Fighter(2), {0, 0, 9});
  game::Combat_ActionRole* target = Fighter(2);
  bot->currentAIBehavior = Combat_AIBehaviorType::AttackTar;
  bot->currentTargetRole.Reset(target);
  bot->currentTargetDistance = 3;
  bot->currentBehaviorTime = 100;
  bot->currentBehaviorTimer = 1;
  bot->SetEnabled(true);
  app_->Step();
  EXPECT_GT(bot->currentBehaviorTimer, 1) << "chasing";
  game::IOActionFunc::InvokePlayerRelive(2);
  app_->Step();
  EXPECT_NE(bot->currentTargetRole.get(), target);
  EXPECT_LE(bot->currentBehaviorTimer, 0.02f) << "a new behaviour was chosen";
}

TEST_F(Bots, BotsOfTheLowestDivisionAreNeverOfTheTopLevel) {
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  for (int i = 1; i < 6; ++i) P(i).div = 0;  // row [6, 3, 0]
  gc();
  for (int round = 0; round < 8; ++round) {
    if (round == 0) {
      BuildArena(6);
      app_->Step();
    } else {
      for (int i = 1; i < 6; ++i) game::IOActionFunc::InvokePlayerRelive(i);
    }
    for (int i = 1; i < 6; ++i) EXPECT_NE(Bot(i)->AILevel, 2);
  }
}

// A bot on the attack walks at its target and neither swings nor spends a skill from where it
// would not land: the test fighter's combo strikes reach 3, its skill 4.
class BotReach : public Bots {
 protected:
  void SetUp() override {
    Open();
    bot_ = Bot(1);
    bot_->AILevel = 2;
    Place(Fighter(1), {0, 0, 0}, 0);
    Place(Fighter(2), {0, 0, 9});
    bot_->currentTargetRole.Reset(Fighter(2));
    bot_->currentTargetPos = {0, 0, 9};
    bot_->currentTargetDistance = 10;  // the behaviours' own engagement distance, far beyond any strike
    bot_->currentBehaviorTime = 100;
    bot_->currentBehaviorTimer = 1;
  }
  // Steps until the bot swings or uses its skill; the distance to the target from where it
  // struck.
  float Engage(Combat_AIBehaviorType behaviour, bool& usedSkill) {
    bot_->currentAIBehavior = behaviour;
    bot_->SetEnabled(true);
    const engine::Vector3 target =
        behaviour == Combat_AIBehaviorType::AttackTar ? Fighter(2)->transform()->position() : bot_->currentTargetPos;
    for (int step = 0; step < 400; ++step) {
      app_->Step();
      usedSkill = Fighter(1)->skillComponent->currentUsingSelfSkillIndex >= 0;
      if (usedSkill || Fighter(1)->attackComponet->ComboCount > 0)
        return engine::Vector3::Distance(Fighter(1)->transform()->position(), target);
    }
    ADD_FAILURE() << "the bot never struck";
    return 0;
  }
  Combat_ActionAI* bot_ = nullptr;
};

TEST_F(BotReach, ItClosesInUntilItsComboReachesBeforeSwinging) {
  P(1).skillCDTimer.at(0) = 100;  // cooling down the whole time
  bool skill = false;
  const float d = Engage(Combat_AIBehaviorType::AttackTar, skill);
  EXPECT_FALSE(skill);
  EXPECT_LT(d, 3.0f);
  EXPECT_GT(d, 2.8f) << "it stops as soon as it reaches";
}

// A bot whose level uses a ready skill on every step that it reaches.
class EagerBotReach : public BotReach {
 protected:
  EagerBotReach() {
    ChangeCombatSettings([](engine::Json& c) { c["AISetting"]["LevelSkillPercent"] = {0.025, 0.04, 1}; });
  }
};

TEST_F(EagerBotReach, ItUsesAReadySkillOnceItsStrikeWouldReachFacingTheTarget) {
  bool skill = false;
  const float d = Engage(Combat_AIBehaviorType::AttackTar, skill);
  EXPECT_TRUE(skill);
  EXPECT_LT(d, 4.0f);
  EXPECT_GT(d, 3.8f) << "on the first step it reaches, before the combo does";
  EXPECT_GT(Fighter(1)->transform()->forward().z, 0.999f);
}

TEST_F(BotReach, ASwingAtAPointSpendsNoSkill) {
  bool skill = false;
  const float d = Engage(Combat_AIBehaviorType::DefenseAttackAir, skill);
  EXPECT_FALSE(skill);
  EXPECT_LT(d, 3.0f);
}

}  // namespace
