#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/UIIOTextFlyPanel.h"
#include "game/ui/match/UIIO3DHPBar.h"
#include "game/ui/match/UIIOGamePanel.h"
#include "tests/support/MatchScreenTest.h"

namespace {

using game::IOGameState;

class GamePanel : public testing_support::MatchScreenTest {
 protected:
  game::UIIOGamePanel* hud() { return game::UIIOGamePanel::Instance(); }
  // Opens the arena and runs the countdown out.
  void OpenAndCountDown(int mode = 2) {
    OpenArena(mode);
    Steps(172);
    ASSERT_EQ(Round().GameState, IOGameState::Gaming);
  }
};

TEST_F(GamePanel, CountdownTurnsTheRoundToGamingAfterThreePointFourSeconds) {
  OpenArena(1);
  ASSERT_NE(hud(), nullptr);
  EXPECT_EQ(hud()->txtKillCount->text, "击杀 0");
  EXPECT_EQ(hud()->imgHPBar->fillAmount(), 1.0f);
  EXPECT_FALSE(hud()->panelGaming->activeSelf()) << "the controls wait for the countdown";
  int frames = 0;
  while (Round().GameState == IOGameState::StartCount && frames < 400) {
    app_->Step();
    ++frames;
  }
  EXPECT_EQ(frames, 170) << "0.2 s, then four images of 0.8 s, at 0.02 s a frame";
  EXPECT_TRUE(hud()->panelGaming->activeSelf());
  EXPECT_FALSE(hud()->imgStartCount->gameObject()->activeSelf());
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"IOTimeCount", "IOTimeCount", "IOTimeCount", "IOTimeCountOver"}));
  EXPECT_EQ(hud()->imgModeText->txtModeValue->text, "02:00") << "the referee filled the mode line when the HUD showed";
}

TEST_F(GamePanel, ACountdownIsNotRunWhenTheRoundIsAlreadyOn) {
  game::IOManagerData::SetRoundMode(2);
  game::IOManagerData::RandRoundPlayer();
  Round().GameState = IOGameState::GameOver;
  app_->scenes().LoadSceneNow("FrameGame");
  Steps(200);
  EXPECT_EQ(Round().GameState, IOGameState::GameOver);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(GamePanel, SkillButtonsShowTheHumansSkillsAndTheirCooldowns) {
  OpenAndCountDown();
  const auto& human = Round().roundPlayer[0];
  const size_t skills = human.skillIndex.size();
  EXPECT_EQ(hud()->btnSkill1->gameObject()->activeSelf(), skills >= 1);
  EXPECT_EQ(hud()->btnSkill2->gameObject()->activeSelf(), skills >= 2);
  EXPECT_FALSE(hud()->txtSkill1ColdTime->gameObject()->activeSelf());
  EXPECT_EQ(hud()->imgRoleHead->sprite.get(), game::IOStaticRes::SprRole()[static_cast<size_t>(human.roleIndex)].get());

  game::UIIOGamePanel& p = *hud();
  p.UseSkill(1, 10);
  EXPECT_TRUE(p.txtSkill2ColdTime->gameObject()->activeSelf());
  EXPECT_LT(p.imgSkill2->color.r, 1.0f) << "grey while cooling down";
  struct Case {
    float seconds;
    const char* text;
  };
  for (Case c : {Case{2.26f, "2.3"}, Case{2.24f, "2.2"}, Case{9.96f, "10.0"}, Case{0.04f, "0.0"}}) {
    p.UpdateSkillCD(1, c.seconds, false);
    EXPECT_EQ(p.txtSkill2ColdTime->text, c.text) << c.seconds;
  }
  p.UpdateSkillCD(1, -0.01f, true);
  EXPECT_FALSE(p.txtSkill2ColdTime->gameObject()->activeSelf());
  EXPECT_EQ(p.imgSkill2->color, engine::Color::white());
  EXPECT_EQ(p.txtSkill1ColdTime->text, "0.0") << "slot 0 untouched";

  p.UpdateHPBar(0.25f);
  EXPECT_FLOAT_EQ(p.imgHPBar->fillAmount(), 0.25f);
  p.UpdateKillCount(3);
  EXPECT_EQ(p.txtKillCount->text, "击杀 3");
}

TEST_F(GamePanel, ACooldownCountsDownToZeroWithoutANegativeZero) {
  OpenAndCountDown();
  ASSERT_FALSE(Round().roundPlayer[0].skillIndex.empty());
  game::UIIOGamePanel& p = *hud();
  game::IOGamingController::Instance()->UseSkill(0, 0);
  ASSERT_TRUE(p.txtSkill1ColdTime->gameObject()->activeSelf());
  std::vector<std::string> shown;
  for (int i = 0; i < 1000 && p.txtSkill1ColdTime->gameObject()->activeSelf(); ++i) {
    app_->Step();
    if (p.txtSkill1ColdTime->gameObject()->activeSelf()) shown.push_back(p.txtSkill1ColdTime->text);
  }
  EXPECT_FALSE(p.txtSkill1ColdTime->gameObject()->activeSelf()) << "the cool-down ended";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "0.0");
  for (const std::string& text : shown) EXPECT_NE(text.front(), '-') << text;
  p.UpdateSkillCD(0, -0.001f, false);
  EXPECT_EQ(p.txtSkill1ColdTime->text, "0.0");
}

TEST_F(GamePanel, ButtonsAndStickRaiseEventsOnlyWhileGamingAndStanding) {
  OpenAndCountDown();
  int attacks = 0;
  std::vector<int> skills;
  std::vector<engine::Vector2> moves;
  auto a = game::IOActionFunc::ActionAttackClick.Add([&] { ++attacks; });
  auto s = game::IOActionFunc::ActionSkillClick.Add([&](int i) { skills.push_back(i); });
  auto m = game::IOActionFunc::ActionJoyMove.Add([&](engine::Vector2 d) { moves.push_back(d); });
  struct Case {
    IOGameState state;
    bool reliving;
    bool sent;
  };
  for (Case c : {Case{IOGameState::StartCount, false, false}, Case{IOGameState::Gaming, true, false},
                 Case{IOGameState::GameOver, false, false}, Case{IOGameState::Gaming, false, true}}) {
    attacks = 0;
    skills.clear();
    moves.clear();
    Round().GameState = c.state;
    Round().roundPlayer[0].isReliving = c.reliving;
    Round().roundPlayer[0].reliveTimer = c.reliving ? 5.0f : 0.0f;
    hud()->btnAttack->Click();
    hud()->btnSkill1->gameObject()->SetActive(true);
    hud()->btnSkill2->gameObject()->SetActive(true);
    hud()->btnSkill1->Click();
    hud()->btnSkill2->Click();
    app_->Step();
    EXPECT_EQ(attacks, c.sent ? 1 : 0) << static_cast<int>(c.state) << c.reliving;
    EXPECT_EQ(skills, c.sent ? std::vector<int>({0, 1}) : std::vector<int>{});
    EXPECT_EQ(moves.size(), c.sent ? 1u : 0u) << "one move a frame, a still stick included";
  }
  EXPECT_EQ(Sounds().back(), "IOClick") << "every press clicks, sent or not";

  // The stick sends (vertical, horizontal): a push to the right is a sideways move.
  engine::ScriptedInputSource input(*app_);
  ASSERT_TRUE(input.PressStick("Canvas/IOGamePanel/panelGaming/Joy", {0, 0}));
  ASSERT_TRUE(input.DragStick("Canvas/IOGamePanel/panelGaming/Joy", {0.6f, 0}));
  Steps(2);
  ASSERT_FALSE(moves.empty());
  EXPECT_NEAR(moves.back().x, 0.0f, 1e-4f);
  EXPECT_NEAR(moves.back().y, 0.6f, 1e-4f);
}

TEST_F(GamePanel, AtADesktopTheAttackAndSkillKeysPressTheirButtons) {
  OpenAndCountDown();
  int attacks = 0;
  std::vector<int> skills;
  auto a = game::IOActionFunc::ActionAttackClick.Add([&] { ++attacks; });
  auto s = game::IOActionFunc::ActionSkillClick.Add([&](int i) { skills.push_back(i); });
  hud()->btnSkill1->gameObject()->SetActive(true);
  hud()->btnSkill2->gameObject()->SetActive(false);  // a role with one skill shows no second button
  auto& keys = app_->GetOrAddService<engine::InputService>();
  for (engine::Key k : {engine::Key::J, engine::Key::K, engine::Key::L}) keys.OnKey(k, true);
  app_->Step();
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(skills, std::vector<int>({0})) << "a hidden button is not pressed by its key";
  app_->Step();
  EXPECT_EQ(attacks, 1) << "a held key presses once";
}

TEST_F(GamePanel, ReviveOverlayShowsTheWholeSecondsAndDarkensAfterItsDelay) {
  OpenAndCountDown();
  game::UIIOReliveImage& relive = *hud()->imgRelive;
  relive.Relive(4.9f);
  EXPECT_EQ(relive.txtReliveTime->text, "4");
  EXPECT_TRUE(relive.gameObject()->activeSelf());
  relive.UpdateReliveTimerText(0.99f);
  EXPECT_EQ(relive.txtReliveTime->text, "0");
  Steps(45);
  EXPECT_FALSE(relive.imgBGShadow->gameObject()->activeSelf()) << "the shadow waits a second";
  Round().GameState = IOGameState::GameOver;
  Steps(20);
  EXPECT_FALSE(relive.imgBGShadow->gameObject()->activeSelf()) << "the delay runs only in play";
  Round().GameState = IOGameState::Gaming;
  Steps(10);
  EXPECT_TRUE(relive.imgBGShadow->gameObject()->activeSelf());
  relive.Hide();
  EXPECT_FALSE(relive.gameObject()->activeSelf());
  EXPECT_FALSE(relive.imgBGShadow->gameObject()->activeSelf());
  EXPECT_FALSE(relive.isShowing);
}

TEST_F(GamePanel, KillCueBadgeAndSoundFollowTheKillersRun) {
  OpenAndCountDown();
  game::UIIOKillCue& cue = *hud()->imgKillCue;
  game::IODataRoundPlayer self = Round().roundPlayer[1];
  game::IODataRoundPlayer tar = Round().roundPlayer[4];
  struct Case {
    int combo;
    int badge;  // -1: none
  };
  for (Case c : {Case{0, -1}, Case{1, -1}, Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{9, 3}}) {
    self.ComboKill = c.combo;
    size_t soundsBefore = Sounds().size();
    cue.Show(self, tar);
    EXPECT_TRUE(cue.gameObject()->activeSelf());
    EXPECT_EQ(cue.imgKillCue->gameObject()->activeSelf(), c.badge >= 0) << c.combo;
    if (c.badge >= 0) {
      ASSERT_EQ(Sounds().size(), soundsBefore + 1);
      EXPECT_EQ(Sounds().back(), "IOKillC" + std::to_string(c.badge + 1));
      EXPECT_EQ(cue.imgKillCue->sprite.get(), game::IOStaticRes::SprKillCue()[static_cast<size_t>(c.badge)].get());
    } else {
      EXPECT_EQ(Sounds().size(), soundsBefore) << "no sound without a badge";
    }
  }
  EXPECT_EQ(cue.txtSelfName->text, self.playerName);
  EXPECT_EQ(cue.txtTarName->text, tar.playerName);
  EXPECT_EQ(cue.imgTarRoleHead->sprite.get(), game::IOStaticRes::SprRole()[static_cast<size_t>(tar.roleIndex)].get());
}

// The kill notice is read in a glance over the fight: its heads, names and badge stand side by
// side on its backing, none drawn over another, and a name box holds the longest bot name.
TEST_F(GamePanel, KillCueLaysHeadsNamesAndBadgeSideBySideOnItsBacking) {
  OpenAndCountDown();
  game::UIIOKillCue& cue = *hud()->imgKillCue;
  game::IODataRoundPlayer self = Round().roundPlayer[1];
  self.ComboKill = 2;
  cue.Show(self, Round().roundPlayer[4]);
  auto rectOf = [](engine::Component* c) { return c->GetComponent<engine::RectTransform>()->GetScreenRect(); };
  const engine::Rect row[] = {rectOf(cue.imgSelfRoleHead.get()), rectOf(cue.txtSelfName.get()),
                              rectOf(cue.imgKillCue.get()), rectOf(cue.txtTarName.get()),
                              rectOf(cue.imgTarRoleHead.get())};
  for (size_t i = 1; i < std::size(row); ++i) EXPECT_LE(row[i - 1].xMax(), row[i].xMin()) << "part " << i;
  engine::Transform* backing = cue.transform()->Find("imgBG");
  ASSERT_NE(backing, nullptr);
  const engine::Rect bg = backing->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect();
  EXPECT_LE(bg.xMin(), row[0].center().x);
  EXPECT_GE(bg.xMax(), row[4].center().x);
  // Bot names are Chinese, one glyph about as wide as the type is high.
  size_t longest = 0;
  for (const std::string& name : game::IOStaticRes::StrNames()) longest = std::max(longest, name.size() / 3);
  EXPECT_GE(cue.txtSelfName->GetComponent<engine::RectTransform>()->rect().width,
            static_cast<float>(cue.txtSelfName->fontSize) * static_cast<float>(longest));
}

TEST_F(GamePanel, CuesFadeInHoldAndFadeOutThenHide) {
  OpenAndCountDown();
  game::UIIOKillCue& cue = *hud()->imgKillCue;
  const auto& p = Round().roundPlayer;
  cue.Show(p[0], p[1]);
  Steps(7);
  EXPECT_NEAR(cue.canvasGroup->alpha, 0.98f, 1e-4f) << "7 per second";
  Steps(1);
  EXPECT_GE(cue.canvasGroup->alpha, 1.0f);
  Steps(40);
  EXPECT_GE(cue.canvasGroup->alpha, 1.0f) << "held";
  cue.Show(p[0], p[1]);
  EXPECT_EQ(cue.showTimer, 1.0f) << "a new kill restarts the hold";
  EXPECT_GE(cue.canvasGroup->alpha, 1.0f) << "without fading in again";
  int steps = 0;
  while (cue.gameObject()->activeSelf() && steps < 200) {
    app_->Step();
    ++steps;
  }
  EXPECT_GE(steps, 58);
  EXPECT_LE(steps, 61) << "a second of hold, about 0.14 s of fade, then hidden";
  EXPECT_EQ(cue.canvasGroup->alpha, 0.0f);

  game::UIIONormalCue& normal = *hud()->imgNormalCue;
  normal.Show(0);
  EXPECT_EQ(normal.showTimer, 2.0f);
  EXPECT_TRUE(normal.imgCues[0]->activeSelf());
}

TEST_F(GamePanel, RoundOverShowsTheCueAtOnceAndOpensTheEndSceneTwoAndAHalfSecondsLater) {
  OpenAndCountDown();
  hud()->ShowRoundOver();
  EXPECT_EQ(Sounds().back(), "IORoundOver");
  EXPECT_TRUE(hud()->imgNormalCue->gameObject()->activeSelf());
  EXPECT_FALSE(hud()->panelGaming->activeSelf());
  Steps(124);
  EXPECT_EQ(ActiveScene(), "FrameGame");
  Steps(2);
  EXPECT_EQ(ActiveScene(), "FrameEnd");
}

TEST_F(GamePanel, FloatingNumbersRiseAndFadeWhereTheCameraSeesTheirPoint) {
  OpenArena(2);
  Steps(2);
  game::UIIOTextFlyPanel* fly = hud()->panelTextFly.get();
  ASSERT_NE(fly, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Transform* eye = cam->transform();
  const engine::Vector3 ahead = eye->position() + eye->forward() * 8 + eye->right() * 2;
  fly->CreateText("-120", 0, ahead);
  ASSERT_EQ(fly->count, 1);
  engine::GameObject* number = fly->flyTexts.back().get();
  auto* text = number->GetComponentInChildren<engine::Text>(true);
  EXPECT_EQ(text->text, "-120");
  const engine::Vector3 screen = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(number->transform()->position().x, screen.x, 0.01f);
  EXPECT_NEAR(number->transform()->position().y, screen.y, 0.01f);
  const float alpha = text->color.a;
  Steps(1);
  EXPECT_NEAR(number->transform()->position().y, screen.y + 220 * 0.02f, 0.01f) << "rises 220 a second";
  EXPECT_NEAR(text->color.a, alpha - 0.02f, 1e-4f) << "fades 1 a second";
  Steps(30);
  EXPECT_TRUE(fly->flyTexts.empty()) << "gone after 0.6 s";

  // Points the camera does not see make no number: behind it (where the perspective would
  // mirror them onto the screen), and off to the side.
  for (engine::Vector3 unseen : {eye->position() - eye->forward() * 8, ahead + eye->right() * 100}) {
    SCOPED_TRACE(testing::Message() << unseen);
    fly->CreateText("-7", 0, unseen);
    EXPECT_EQ(fly->count, 1);
    EXPECT_TRUE(fly->flyTexts.empty());
  }
}

TEST_F(GamePanel, FloatingNumbersStackWhenTheyArriveTogetherBeneathTheHud) {
  OpenAndCountDown();
  game::UIIOTextFlyPanel* fly = hud()->panelTextFly.get();
  const engine::Transform* eye = engine::Camera::main()->transform();
  const engine::Vector3 fighter = eye->position() + eye->forward() * 8;
  for (int i = 0; i < 3; ++i) fly->CreateText("-386", 0, fighter);
  fly->CreateText("-50", 0, fighter + eye->right() * 4);
  ASSERT_EQ(fly->flyTexts.size(), 4u);
  auto at = [&](size_t i) { return fly->flyTexts[i]->transform()->position(); };
  const float line = fly->flyTexts[0]->GetComponent<engine::RectTransform>()->GetScreenRect().height;
  EXPECT_GT(line, 20.0f);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_FLOAT_EQ(at(i).x, at(0).x);
    EXPECT_FLOAT_EQ(at(i).y, at(i - 1).y - line) << "each one a line below the one before, not on it";
  }
  EXPECT_FLOAT_EQ(at(3).y, engine::Camera::main()->WorldToScreenPoint(fighter + eye->right() * 4).y)
      << "a number elsewhere keeps its own place";
  Steps(10);
  fly->CreateText("-386", 0, fighter);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_GE(std::abs(at(i).y - fly->flyTexts.back()->transform()->position().y), line - 0.01f)
        << "a later one covers none of those still rising";

  // Drawn first of the HUD's widgets: the life bar, counters, sticks and buttons lie over them.
  const auto drawn = engine::EventSystem::Current().CollectDrawnGraphics();
  size_t lastNumber = 0, firstHud = drawn.size();
  for (size_t i = 0; i < drawn.size(); ++i) {
    engine::Transform* t = drawn[i]->transform();
    const bool number = t->IsChildOf(fly->transform());
    if (number) lastNumber = i;
    if (!number && t->IsChildOf(hud()->transform())) firstHud = std::min(firstHud, i);
  }
  EXPECT_LT(lastNumber, firstHud);
  EXPECT_LT(firstHud, drawn.size());
}

TEST_F(GamePanel, TheKeyHelpNamesTheSecondSkillKeyOnlyForARoleWithTwo) {
  OpenAndCountDown();
  auto& keys = app_->GetOrAddService<engine::InputService>();
  hud()->btnSkill1->gameObject()->SetActive(true);
  hud()->btnSkill2->gameObject()->SetActive(false);
  app_->Step();
  EXPECT_THAT(keys.KeyHelpLine(), testing::HasSubstr("J attack   K skill   Space jump"));
  EXPECT_THAT(keys.KeyHelpLine(), testing::Not(testing::HasSubstr("L")));
  hud()->btnSkill2->gameObject()->SetActive(true);
  app_->Step();
  EXPECT_THAT(keys.KeyHelpLine(), testing::HasSubstr("K/L skills"));
  EXPECT_THAT(keys.KeyHelpLine(), testing::Not(testing::HasSubstr("Esc"))) << "no way back in the middle of a fight";
}

TEST_F(GamePanel, FloatingBarTakesTheTeamColourAndFollowsItsFighterUpright) {
  OpenAndCountDown();
  auto tpl = game::IOStaticRes::IO3DHPBar();
  ASSERT_NE(tpl, nullptr);
  engine::GameObject* fighter = engine::GameObject::Create("Fighter");
  fighter->transform()->SetPosition({2, 0, 5});
  auto* bar = engine::Object::Instantiate(*tpl)->GetComponent<game::UIIO3DHPBar>();
  ASSERT_NE(bar, nullptr);
  // Drawn over the arena where its fighter stands, never in the way of the HUD's buttons.
  auto* canvas = bar->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->isWorldSpace());
  EXPECT_THAT(engine::EventSystem::Current().WorldCanvases(), testing::Contains(canvas));
  EXPECT_THAT(engine::EventSystem::Current().RootCanvases(), testing::Not(testing::Contains(canvas)));
  bar->Init("玩家07", fighter->transform(), true);
  EXPECT_EQ(bar->imgHPBar.get(), bar->imgHPBarFriendTeam.get());
  EXPECT_TRUE(bar->imgHPBarFriendTeam->gameObject()->activeSelf());
  EXPECT_FALSE(bar->imgHPBarEnemyTeam->gameObject()->activeSelf()) << "no foe's colour under a friend's bar";
  EXPECT_EQ(bar->txtName->text, "玩家07");
  EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 0.01f) << "from the settings";
  bar->UpdateHPBar(0.5f);
  EXPECT_FLOAT_EQ(bar->imgHPBarFriendTeam->fillAmount(), 0.5f);
  app_->Step();
  engine::Vector3 at = bar->transform()->position();
  EXPECT_NEAR(at.x, 2, 1e-4);
  EXPECT_NEAR(at.y, 3.5, 1e-4);
  EXPECT_NEAR(at.z, 5, 1e-4);
  engine::Vector3 up = bar->transform()->rotation() * engine::Vector3::up();
  EXPECT_NEAR(up.y, 1, 1e-4) << "upright";
  engine::Object::Destroy(fighter);
  Steps(2);
  EXPECT_NEAR(bar->transform()->position().y, 3.5, 1e-4) << "a bar whose fighter is gone stays put";

  auto* enemy = engine::Object::Instantiate(*tpl)->GetComponent<game::UIIO3DHPBar>();
  enemy->Init("玩家08", nullptr, false);
  EXPECT_EQ(enemy->imgHPBar.get(), enemy->imgHPBarEnemyTeam.get());
  EXPECT_TRUE(enemy->imgHPBarEnemyTeam->gameObject()->activeSelf());
  EXPECT_FALSE(enemy->imgHPBarFriendTeam->gameObject()->activeSelf());
}

}  // namespace
