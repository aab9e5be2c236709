// A whole round on the real scenes: a mode is chosen, the matching screen deals the cards
// and opens the arena, the HUD counts down, hits reported through the referee end the
// round, the round-over cue shows and the end scene settles the record.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"
#include "game/ui/match/UIIOEndPanel.h"
#include "game/ui/match/UIIOGamePanel.h"
#include "game/ui/match/UIIOMatchingItem.h"
#include "tests/support/MatchScreenTest.h"

namespace {

// The game's own scenes at 0.02 s a frame, stepped until a condition holds.
class MatchScreens : public testing_support::MatchScreenTest {
 protected:
  // Steps until the condition holds; false after `frames` frames without it.
  template <typename F>
  bool StepUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      app_->Step();
    }
    return done();
  }
};

TEST_F(MatchScreens, ARoundFromMatchingToTheSettledRecord) {
  using game::IOGameState;
  using game::IOManagerData;
  IOManagerData::SetRoundMode(2);  // team kill count: the first team to eight kills wins
  const int coinsBefore = IOManagerData::CurrentData().Coin();
  game::GameSceneManager::Instance()->LoadScene("Match");

  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "FrameMatching"; }, 10));
  ASSERT_TRUE(StepUntil(
      [&] { return engine::GameObject::Find("Canvas/IOMatchingPanel/imgRankBoard")->transform()->childCount() == 6; },
      30));
  engine::Transform* board = engine::GameObject::Find("Canvas/IOMatchingPanel/imgRankBoard")->transform();
  auto* first = board->GetChild(0)->gameObject()->GetComponent<game::UIIOMatchingItem>();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(StepUntil([&] { return first->isMove; }, 5));
  EXPECT_EQ(first->txtName->text, "你");

  bool matchOver = false;
  engine::EventHandle onMatchOver = game::IOActionFunc::ActionMatchOver.Add([&] { matchOver = true; });
  // 0.2 s, six cards of 0.1 to 0.3 s, 1 s: under 3.1 s.
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "FrameGame"; }, 200));
  EXPECT_TRUE(matchOver);
  game::UIIOGamePanel* hud = game::UIIOGamePanel::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->txtKillCount->text, "击杀 0");
  EXPECT_EQ(IOManagerData::RoundData->GameState, IOGameState::StartCount);
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
  EXPECT_NE(engine::GameObject::Find("ArenaRoot"), nullptr);

  // 3.4 s of countdown, a frame or two of slack for the frame length.
  const long long countStart = app_->time().frameCount();
  ASSERT_TRUE(StepUntil([&] { return IOManagerData::RoundData->GameState == IOGameState::Gaming; }, 220));
  EXPECT_NEAR((app_->time().frameCount() - countStart) * 0.02, 3.4, 0.05);
  EXPECT_TRUE(hud->panelGaming->activeSelf());

  // The human fells the other team's fighters as they stand up, until eight kills end it.
  auto& players = IOManagerData::RoundData->roundPlayer;
  ASSERT_EQ(players.size(), 6u);
  game::IOGamingController* referee = game::IOGamingController::Instance();
  ASSERT_TRUE(StepUntil(
      [&] {
        if (IOManagerData::RoundData->GameState != IOGameState::Gaming) return true;
        for (int t = 0; t < 6; ++t)
          if (players[t].team == 1 && !players[t].isReliving && !players[t].isDead)
            referee->PlayerHurt(0, t, players[t].currentHP + 1, {0, 0, 0});
        return IOManagerData::RoundData->GameState != IOGameState::Gaming;
      },
      50 * 30));
  EXPECT_EQ(IOManagerData::RoundData->GameState, IOGameState::GameOver);
  EXPECT_EQ(players[0].killCount, 8);
  EXPECT_EQ(hud->txtKillCount->text, "击杀 8");
  EXPECT_TRUE(hud->imgNormalCue->gameObject()->activeSelf()) << "the round-over cue shows at once";
  EXPECT_FALSE(hud->panelGaming->activeSelf());

  const long long overAt = app_->time().frameCount();
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "FrameEnd"; }, 200));
  EXPECT_NEAR((app_->time().frameCount() - overAt) * 0.02, 2.5, 0.05);
  app_->Step();
  game::UIIOEndPanel* end = game::UIIOEndPanel::Instance();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->txtRank->text, std::to_string(players[0].Rank + 1));
  EXPECT_EQ(end->txtGetStar->text, "+1") << "the human's team won";
  const int coins = IOManagerData::CurrentData().Coin();
  EXPECT_GT(coins, coinsBefore);
  EXPECT_EQ(end->txtGetCoin->text, "+" + std::to_string(coins - coinsBefore));
  std::string stored = app_->GetOrAddService<engine::KeyValueStore>().GetString(IOManagerData::kPlayerDataKey);
  EXPECT_NE(stored.find("\"Coin\":" + std::to_string(coins)), std::string::npos) << stored;

  // The scripts drive the end screen's own button; without their listener a click does nothing.
  EXPECT_NE(engine::GameObject::Find("Canvas/EndPanel/btnNext"), nullptr);
  end->onBtnRefuseClick();
  EXPECT_FALSE(end->btnRefuse->gameObject()->activeSelf());
  EXPECT_FALSE(end->btnADTriGet->gameObject()->activeSelf());
}

}  // namespace
