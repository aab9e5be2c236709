#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/MatchTest.h"
#include "tests/support/MiniHud.h"

using game::IOGameState;
using game::IOGamingController;
using testing_support::MatchTest;
using testing_support::MiniHud;

namespace {

// With the reference settings (revive 5 s, skills CD 10, mode 1 SingleTimer of 120 s).

TEST_F(MatchTest, ReviveOfFiveSecondsFinishesOnThe252ndStep) {
  StartRound(1);
  std::vector<int> revived;
  auto h = game::IOActionFunc::ActionPlayerRelive.Add([&](int i) { revived.push_back(i); });
  gc()->PlayerHurt(3, 0, 4000, {});
  gc()->PlayerHurt(3, 0, 1'000'000, {});
  ASSERT_TRUE(gc()->isPlayerReliving(0));
  EXPECT_TRUE(P(0).isDead);
  EXPECT_EQ(P(0).reliveTimer, 5.0f);
  Steps(251);
  EXPECT_TRUE(gc()->isPlayerReliving(0));
  EXPECT_LT(P(0).reliveTimer, 0.0f);
  EXPECT_TRUE(revived.empty());
  Steps(1);
  EXPECT_FALSE(gc()->isPlayerReliving(0));
  EXPECT_FALSE(P(0).isDead);
  EXPECT_EQ(P(0).reliveTimer, 0.0f);
  EXPECT_EQ(P(0).currentHP, P(0).roleProperty.Life);
  EXPECT_EQ(revived, std::vector<int>{0});
}

TEST_F(MatchTest, ReviveOverlayCountsDownAndHidesWithTheHudHealthFull) {
  StartRound(1);
  MiniHud hud;
  Fell(3, 0);
  Steps(1);
  EXPECT_EQ(hud.reliveText->text, "4");
  EXPECT_EQ(hud.hpBar->fillAmount(), 0.0f);  // the bar shows no less than empty
  Steps(251);
  EXPECT_EQ(hud.reliveText->text, "0");
  EXPECT_FALSE(hud.relive->isShowing);
  EXPECT_EQ(hud.hpBar->fillAmount(), 1.0f);
}

TEST_F(MatchTest, TimersLandingExactlyOnZeroStillFinish) {
  StartRound(1);
  Fell(3, 2);
  P(2).reliveTimer = 0.02f;  // 0.02f - 0.02f is exactly 0
  P(0).skillCDTimer[0] = 0.02f;
  MiniHud hud;
  hud.skill1Cold->gameObject()->SetActive(true);
  Steps(1);
  EXPECT_EQ(P(2).reliveTimer, 0.0f);
  EXPECT_TRUE(P(2).isReliving);
  EXPECT_TRUE(gc()->CanUseSkill(0, 0));
  Steps(1);
  EXPECT_FALSE(P(2).isReliving);
  EXPECT_EQ(P(0).skillCDTimer[0], 0.0f);
  EXPECT_FALSE(hud.skill1Cold->gameObject()->activeSelf());  // the screen was told it is ready
}

TEST_F(MatchTest, ZeroReviveTimeFinishesOnTheNextStep) {
  ChangeSettings([](engine::Json& g) { g["ReliveTimeSetting"] = 0.0; });
  StartRound(1);
  Fell(3, 2);
  Steps(1);
  EXPECT_FALSE(P(2).isReliving);
}

TEST_F(MatchTest, SkillWithoutCooldownIsReadyAgainOnTheScreenNextStep) {
  ChangeSettings([](engine::Json& g) { g["SkillSetting"][1]["CD"] = 0.0; });
  StartRound(1);
  MiniHud hud;
  gc()->UseSkill(0, 0);
  EXPECT_TRUE(gc()->CanUseSkill(0, 0));
  EXPECT_TRUE(hud.skill1Cold->gameObject()->activeSelf());
  Steps(1);
  EXPECT_EQ(P(0).skillCDTimer[0], 0.0f);
  EXPECT_FALSE(hud.skill1Cold->gameObject()->activeSelf());
}

TEST_F(MatchTest, SkillOfCd10IsUsableRightAfterTheStepBelowZero) {
  StartRound(1);
  MiniHud hud;
  ASSERT_TRUE(gc()->CanUseSkill(0, 0));
  gc()->UseSkill(0, 0);
  EXPECT_EQ(P(0).skillCDTimer[0], 10.0f);
  EXPECT_FALSE(gc()->CanUseSkill(0, 0));
  gc()->UseSkill(0, 0);
  Steps(499);
  EXPECT_GT(P(0).skillCDTimer[0], 0.0f);
  EXPECT_FALSE(gc()->CanUseSkill(0, 0));
  EXPECT_EQ(hud.skill1Cold->text, "0.0");
  Steps(1);
  EXPECT_LT(P(0).skillCDTimer[0], 0.0f);
  EXPECT_TRUE(gc()->CanUseSkill(0, 0));
  EXPECT_TRUE(hud.skill1Cold->gameObject()->activeSelf());
  Steps(1);
  EXPECT_EQ(P(0).skillCDTimer[0], 0.0f);
  EXPECT_FALSE(hud.skill1Cold->gameObject()->activeSelf());
}

TEST_F(MatchTest, CooldownsRunWhileDownAndSkillsWaitForRevive) {
  StartRound(1);
  gc()->UseSkill(4, 0);
  Fell(3, 4);
  Steps(10);
  EXPECT_LT(P(4).skillCDTimer[0], 10.0f);
  P(4).skillCDTimer[0] = 0;
  gc()->UseSkill(4, 0);
  EXPECT_EQ(P(4).skillCDTimer[0], 0.0f);  // reviving: refused
}

TEST_F(MatchTest, SkillAboveTheRoleLevelIsLockedWhateverTheCooldown) {
  ChangeSettings([](engine::Json& g) { g["SkillSetting"][1]["UnlockLevel"] = 2; });
  StartRound(1);  // the human plays 苍狼 (skill 1) at level 0
  EXPECT_TRUE(gc()->isSkillLock(0, 0));
  EXPECT_FALSE(gc()->CanUseSkill(0, 0));
  gc()->UseSkill(0, 0);
  EXPECT_EQ(P(0).skillCDTimer[0], 0.0f);
  P(0).roleLevel = 2;
  EXPECT_FALSE(gc()->isSkillLock(0, 0));
}

TEST_F(MatchTest, SingleTimerCaptionCountsDownAndTheRoundEndsBelowZero) {
  StartRound(1);
  MiniHud hud;
  int overs = 0;
  auto h = game::IOActionFunc::ActionGameOver.Add([&] { ++overs; });
  gc()->UpdateModeText();
  EXPECT_EQ(hud.modeText->text, "02:00");
  Steps(1);
  EXPECT_EQ(hud.modeText->text, "01:59");
  Steps(5999);
  EXPECT_EQ(State(), IOGameState::Gaming);
  EXPECT_GE(gc()->GetModeTimer(), 0.0f);
  Steps(1);
  EXPECT_EQ(State(), IOGameState::GameOver);
  EXPECT_EQ(hud.modeText->text, "00:00");
  EXPECT_EQ(gc()->GetModeTimer(), 0.0f);
  Steps(5);
  EXPECT_EQ(overs, 1);
}

TEST_F(MatchTest, ClockIdlesUnlessGaming) {
  StartRound(1);
  Fell(3, 2);
  gc()->UseSkill(0, 0);
  for (IOGameState s : {IOGameState::StartCount, IOGameState::GameOver}) {
    game::IOManagerData::RoundData->GameState = s;
    Steps(3);
    EXPECT_EQ(P(2).reliveTimer, 5.0f);
    EXPECT_EQ(P(0).skillCDTimer[0], 10.0f);
    EXPECT_EQ(gc()->GetModeTimer(), 120.0f);
  }
}

TEST_F(MatchTest, FloatForTimeWritesWholeMinutesAndSeconds) {
  const std::pair<float, const char*> cases[] = {{120, "02:00"},  {119.98f, "01:59"}, {119.9f, "01:59"},
                                                 {0.9f, "00:00"}, {-0.9f, "00:00"},   {59.99f, "00:59"},
                                                 {3725, "02:05"}, {600, "10:00"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(IOGamingController::FloatForTime(t), text) << t;
}

TEST_F(MatchTest, InstanceIsOneObjectKeptAcrossSceneLoads) {
  IOGamingController* c = gc();
  EXPECT_EQ(gc(), c);
  EXPECT_EQ(c->gameObject()->name(), "IOGamingController");
  EXPECT_EQ(engine::GameObject::Find("IOGamingController"), c->gameObject());
  EXPECT_EQ(c->gameObject()->scene(), app_->world().dontDestroyOnLoadScene());
}

}  // namespace
