// arena --drive: the step list a headless run plays, and how a step gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/aids/DriveScript.h"
#include "game/aids/LaunchOptions.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/TestApp.h"

namespace {

using game::DriveScript;
using game::DriveStep;

TEST(DriveScript, ReadsEveryStepWithItsLineAndBudget) {
  auto r = DriveScript::Parse(
      "# the menu, a timed round and back\n"
      "wait-scene FrameStart\n"
      "\n"
      "round-mode 1   # the timed mode\n"
      "  click StartPanel/btnStart 30\n"
      "wait-scene FrameEnd 9000\n"
      "print-record\n",
      "round.drive");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.steps.size(), 5u);
  struct Expected {
    DriveStep::Kind kind;
    const char* target;
    int mode;
    long long budget;
    int line;
    const char* text;
  };
  const Expected expected[] = {
      {DriveStep::Kind::WaitScene, "FrameStart", 0, DriveScript::kDefaultBudget, 2, "wait-scene FrameStart"},
      {DriveStep::Kind::RoundMode, "1", 1, DriveScript::kDefaultBudget, 4, "round-mode 1"},
      {DriveStep::Kind::Click, "StartPanel/btnStart", 0, 30, 5, "click StartPanel/btnStart 30"},
      {DriveStep::Kind::WaitScene, "FrameEnd", 0, 9000, 6, "wait-scene FrameEnd 9000"},
      {DriveStep::Kind::PrintRecord, "", 0, DriveScript::kDefaultBudget, 7, "print-record"},
  };
  for (size_t i = 0; i < r.steps.size(); ++i) {
    EXPECT_EQ(r.steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(r.steps[i].target, expected[i].target) << i;
    EXPECT_EQ(r.steps[i].mode, expected[i].mode) << i;
    EXPECT_EQ(r.steps[i].budget, expected[i].budget) << i;
    EXPECT_EQ(r.steps[i].line, expected[i].line) << i;
    EXPECT_EQ(r.steps[i].text, expected[i].text) << i;
  }
}

TEST(DriveScript, ReadsTheFrameWaitsPicturesAndRoundLines) {
  auto r = DriveScript::Parse("wait-frames 120\nscreenshot shots/a.png\nprint-round 50\n", "pics.drive");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.steps.size(), 3u);
  EXPECT_EQ(r.steps[0].kind, DriveStep::Kind::WaitFrames);
  EXPECT_EQ(r.steps[0].frames, 120);
  EXPECT_EQ(r.steps[1].kind, DriveStep::Kind::Screenshot);
  EXPECT_EQ(r.steps[1].target, "shots/a.png");
  EXPECT_EQ(r.steps[2].kind, DriveStep::Kind::PrintRound);
  EXPECT_EQ(r.steps[2].budget, 50);
  for (const char* bad : {"wait-frames\n", "wait-frames 0\n", "wait-frames many\n", "screenshot\n",
                          "screenshot a.png 3\n", "wait-frames 5 5\n"})
    EXPECT_NE(DriveScript::Parse(bad, "pics.drive").error, "") << bad;
}

TEST(DriveScript, AutoplayGoesThroughEveryScreenOfEachRound) {
  const std::vector<DriveStep> steps = DriveScript::Autoplay(2);
  std::vector<std::string> texts;
  for (const DriveStep& s : steps) texts.push_back(s.text);
  const std::vector<std::string> round = {"wait-scene FrameStart",
                                          "round-mode (the next mode)",
                                          "click StartPanel/btnStart",
                                          "wait-scene FrameMatching",
                                          "wait-scene FrameGame",
                                          "wait-scene FrameEnd",
                                          "print-round",
                                          "click EndPanel/btnNext"};
  ASSERT_EQ(texts.size(), 2 * round.size() + 1);
  for (size_t i = 0; i < round.size(); ++i) {
    EXPECT_EQ(texts[i], round[i]);
    EXPECT_EQ(texts[i + round.size()], round[i]);
  }
  EXPECT_EQ(texts.back(), "wait-scene FrameStart");
  EXPECT_EQ(steps[1].mode, DriveStep::kModesInTurn);
  EXPECT_EQ(steps[5].budget, DriveScript::kRoundBudget) << "a round may take its time";
}

TEST(DriveScript, BadLinesNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* mustSay;
  };
  const Case cases[] = {
      {"wait-scene FrameStart\ntap btnStart\n", "run.drive:2: unknown step \"tap\""},
      {"wait-scene\n", "run.drive:1: wait-scene needs a scene name"},
      {"click\n", "click needs a button path"},
      {"round-mode\n", "round-mode needs a mode number"},
      {"round-mode one\n", "round-mode needs a mode number of 0 or more, not \"one\""},
      {"round-mode -1\n", "not \"-1\""},
      {"round-mode 99999999999\n", "not \"99999999999\""},
      {"round-mode 1 600\n", "round-mode takes a mode number; \"600\" is one word too many"},
      {"print-record now\n", "print-record takes nothing; \"now\" is one word too many"},
      {"wait-scene FrameEnd 90 00\n", "takes a scene name and a frame budget; \"00\" is one word too many"},
      {"\n\nwait-scene FrameEnd 0\n",
       "run.drive:3: the frame budget of wait-scene must be a whole number of at least 1"},
      {"click StartPanel/btnStart ten\n", "not \"ten\""},
      {"click StartPanel/btnStart -5\n", "not \"-5\""},
      {"# only a comment\n\n", "run.drive holds no steps"},
      {"", "run.drive holds no steps"},
  };
  for (const Case& c : cases) {
    auto r = DriveScript::Parse(c.text, "run.drive");
    EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << "got \"" << r.error << "\" for \"" << c.text << "\"";
  }
}

TEST(DriveScript, TheCommandLineReadsTheFileAndRefusesABadOne) {
  testing_support::TempDir dir;
  dir.Write("good.drive", "wait-scene FrameStart\nprint-record\n");
  dir.Write("bad.drive", "wait-scene FrameStart\nclick\n");
  const std::string good = (dir.path() / "good.drive").string(), bad = (dir.path() / "bad.drive").string();
  auto r = game::ParseLaunchOptions({"--headless", "--drive", good});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.driveFile, good);
  EXPECT_EQ(r.options.driveSteps.size(), 2u);
  EXPECT_EQ(game::ParseLaunchOptions({"--drive", bad}).error, bad + ":2: click needs a button path");
  const std::string missing = (dir.path() / "none.drive").string();
  EXPECT_TRUE(
      game::ParseLaunchOptions({"--drive=" + missing}).error.starts_with("cannot read the drive file " + missing));
}

// A menu button on a canvas, found by the panel's name and the button's path below it.
class DriveRun : public ::testing::Test {
 protected:
  DriveRun() {
    game::IOManagerData::Reset();  // no settings document: a round cannot start
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* panel = engine::GameObject::Create("StartPanel");
    panel->transform()->SetParent(canvas->transform());
    engine::GameObject* go = engine::GameObject::Create("btnStart");
    go->transform()->SetParent(panel->transform());
    button_ = go->AddComponent<engine::Button>();
  }
  DriveScript Script(const std::string& text) {
    auto r = DriveScript::Parse(text, "menu.drive");
    EXPECT_EQ(r.error, "");
    return DriveScript("menu.drive", r.steps);
  }
  // Steps frames, advancing the script after each, as arena does; the frames it took.
  int Run(DriveScript& script, int atMost) {
    for (int frame = 1; frame <= atMost; ++frame) {
      app_->Step();
      if (script.Advance() != DriveScript::State::Running) return frame;
    }
    return atMost;
  }

  testing_support::TestApp app_;
  engine::Button* button_ = nullptr;
};

TEST_F(DriveRun, AClickWaitsForTheButtonsListenerAndTapsItOnce) {
  engine::LogCapture log;
  int clicks = 0;
  DriveScript script = Script("click StartPanel/btnStart 20\n");
  EXPECT_EQ(Run(script, 5), 5) << "nobody listens yet";
  button_->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(Run(script, 5), 1);
  EXPECT_EQ(script.state(), DriveScript::State::Passed);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Drive line 1 done: click StartPanel/btnStart 20"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Drive menu.drive passed: 1 steps"));
}

TEST_F(DriveRun, ALocateWaitsForTheListenerAndTellsWhereTheButtonIsWithoutTappingIt) {
  engine::LogCapture log;
  int clicks = 0;
  DriveScript script = Script("locate StartPanel/btnStart 20\n");
  EXPECT_EQ(Run(script, 3), 3) << "nobody listens yet";
  button_->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(Run(script, 5), 1);
  EXPECT_EQ(script.state(), DriveScript::State::Passed);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Drive: StartPanel/btnStart is at "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, " from the top left"));
}

TEST_F(DriveRun, AStepOutOfBudgetFailsTheRunSayingWhy) {
  int clicks = 0;
  button_->onClick.AddListener([&] { ++clicks; });
  button_->gameObject()->SetActive(false);
  struct Case {
    const char* text;
    int frames;
    const char* error;
  };
  const Case cases[] = {
      {"click Canvas/StartPanel/btnStart 4\n", 4,
       "Drive menu.drive:1 (click Canvas/StartPanel/btnStart 4) failed: gave up after 4 frames: the button is "
       "hidden, disabled or not interactable"},
      {"click StartPanel/btnBack 5\n", 5, "failed: gave up after 5 frames: there is no object StartPanel/btnBack"},
      {"click Menu/btnStart 2\n", 2, "failed: gave up after 2 frames: there is no object Menu/btnStart"},
      {"click StartPanel 3\n", 3, "failed: gave up after 3 frames: StartPanel is not a button"},
      {"# first the menu\nwait-scene FrameStart 7\n", 7,
       "Drive menu.drive:2 (wait-scene FrameStart 7) failed: gave up after 7 frames: the scene is still \""},
      {"round-mode 0\n", 1, "Drive menu.drive:1 (round-mode 0) failed: Settings document"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    DriveScript script = Script(c.text);
    EXPECT_EQ(Run(script, 50), c.frames) << c.text;
    EXPECT_EQ(script.state(), DriveScript::State::Failed) << c.text;
    EXPECT_NE(script.error().find(c.error), std::string::npos) << script.error();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, script.error())) << c.text;
  }
  // Shown again but not interactable: still no tap.
  button_->gameObject()->SetActive(true);
  button_->interactable = false;
  DriveScript script = Script("click StartPanel/btnStart 2\n");
  Run(script, 50);
  EXPECT_NE(script.error().find("the button is hidden, disabled or not interactable"), std::string::npos)
      << script.error();
  EXPECT_EQ(clicks, 0);
}

TEST_F(DriveRun, AWaitForHidingEndsWhenTheObjectIsHiddenOrGoneAndTheBotBrainTakesThePlayersPlace) {
  DriveScript script = Script("wait-hidden StartPanel/btnStart 20\nbot-brain\nwait-hidden StartPanel/btnNone 1\n");
  EXPECT_EQ(Run(script, 5), 5) << "still shown";
  EXPECT_FALSE(game::Combat_ActionRole::BotDrivesHuman());
  button_->gameObject()->transform()->parent()->gameObject()->SetActive(false);
  EXPECT_EQ(Run(script, 5), 1) << "hidden with its panel; an object that is not there is hidden too";
  EXPECT_EQ(script.state(), DriveScript::State::Passed);
  EXPECT_TRUE(game::Combat_ActionRole::BotDrivesHuman());

  button_->gameObject()->transform()->parent()->gameObject()->SetActive(true);
  DriveScript shown = Script("wait-hidden StartPanel/btnStart 3\n");
  Run(shown, 10);
  EXPECT_NE(shown.error().find("gave up after 3 frames: StartPanel/btnStart is still shown"), std::string::npos)
      << shown.error();
}

TEST_F(DriveRun, ARunThatEndsFirstFailsOnTheWaitingStep) {
  button_->onClick.AddListener([] {});
  DriveScript script = Script("click StartPanel/btnStart\nwait-scene FrameEnd\n");
  Run(script, 3);
  script.Abandon("the run ended after 3 frames with this step waiting");
  EXPECT_EQ(script.state(), DriveScript::State::Failed);
  EXPECT_EQ(script.error(),
            "Drive menu.drive:2 (wait-scene FrameEnd) failed: the run ended after 3 frames with this step waiting");
}

// The round and record steps on the game's own data and storage.
class DriveData : public testing_support::GameDataTest {
 protected:
  DriveScript::State RunOnce(const std::string& text, DriveScript* out = nullptr) {
    auto r = DriveScript::Parse(text, "data.drive");
    EXPECT_EQ(r.error, "");
    DriveScript script("data.drive", r.steps);
    app_->Step();
    DriveScript::State state = script.Advance();
    if (out) *out = script;
    return state;
  }
};

TEST_F(DriveData, ARoundModeStartsTheRoundRecordAndTheRecordIsReadFromStorage) {
  engine::LogCapture log;
  DriveScript script("", {});
  EXPECT_EQ(RunOnce("print-record\n", &script), DriveScript::State::Failed) << "a new player has no record yet";
  EXPECT_NE(script.error().find("nothing is stored under IOPlayerData"), std::string::npos) << script.error();

  EXPECT_EQ(RunOnce("round-mode 7\n", &script), DriveScript::State::Failed);
  EXPECT_NE(script.error().find("the settings document has 3 modes, numbered from 0"), std::string::npos)
      << script.error();
  EXPECT_EQ(game::IOManagerData::RoundData, nullptr);

  ASSERT_EQ(RunOnce("round-mode 1\n"), DriveScript::State::Passed);
  ASSERT_NE(game::IOManagerData::RoundData, nullptr);
  EXPECT_EQ(game::IOManagerData::RoundData->mode, 1);
  EXPECT_FLOAT_EQ(game::IOManagerData::RoundData->ModeTimer, 120.0f);

  game::IOManagerData::CurrentData().SetCoin(321);
  ASSERT_EQ(RunOnce("print-record\n"), DriveScript::State::Passed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Drive: stored IOPlayerData " + Stored("IOPlayerData")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"Coin\":321"));
}

}  // namespace
