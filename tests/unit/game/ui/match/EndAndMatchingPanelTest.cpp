#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolRoundEnd.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/RewardButton.h"
#include "game/ui/match/UIIOEndPanel.h"
#include "game/ui/match/UIIOMatchingItem.h"
#include "tests/support/MatchScreenTest.h"

namespace {

class EndPanel : public testing_support::MatchScreenTest {
 protected:
  // A finished round of the mode in which the human dealt the given damage, then the end scene.
  game::UIIOEndPanel* OpenEnd(int humanDamage, int mode = 1, const std::vector<int>& kills = {}) {
    game::IOManagerData::SetRoundMode(mode);
    game::IOManagerData::RandRoundPlayer();
    auto& players = Round().roundPlayer;
    for (size_t i = 1; i < players.size(); ++i) players[i].damageValue = 100 + static_cast<int>(i);
    players[0].damageValue = humanDamage;
    for (size_t i = 0; i < kills.size() && i < players.size(); ++i) players[i].killCount = kills[i];
    Round().GameState = game::IOGameState::GameOver;
    app_->scenes().LoadSceneNow("FrameEnd");
    app_->Step();
    return game::UIIOEndPanel::Instance();
  }
  ~EndPanel() override { game::UIIOEndPanel::ShowRewardAd = nullptr; }
};

TEST_F(EndPanel, ShowsPlaceCoinsAndStarsOfTheSettlementOnce) {
  const int coinsBefore = game::IOManagerData::CurrentData().Coin();
  game::UIIOEndPanel* end = OpenEnd(0);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->txtRank->text, "6");
  EXPECT_EQ(end->txtGetCoin->text, "+250");
  EXPECT_EQ(end->txtGetStar->text, "-1");
  EXPECT_EQ(end->txtDamage->text, "0");
  EXPECT_EQ(end->txtKill->text, "0");
  EXPECT_EQ(end->txtModeName->text, "限时模式");
  EXPECT_FALSE(end->txtTeamResult->gameObject()->activeSelf()) << "no team in the timed mode";
  Steps(5);
  EXPECT_EQ(game::IOManagerData::CurrentData().Coin(), coinsBefore + 250) << "settled once";
  end->Init(1, 500, 1);
  EXPECT_EQ(end->txtGetStar->text, "+1");
  EXPECT_EQ(end->txtGetCoin->text, "+500");
}

TEST_F(EndPanel, WatchedAdvertPaysTwiceTheRankCoinsMoreOnce) {
  std::function<void()> pending;
  game::UIIOEndPanel::ShowRewardAd = [&](std::function<void()> done) { pending = std::move(done); };
  game::UIIOEndPanel* end = OpenEnd(100000);
  ASSERT_EQ(end->txtRank->text, "1");
  const int afterSettle = game::IOManagerData::CurrentData().Coin();
  const float refuseY = end->btnRefuse->transform()->localPosition().y;

  end->btnADTriGet->Click();
  ASSERT_TRUE(pending);
  EXPECT_EQ(game::IOManagerData::CurrentData().Coin(), afterSettle) << "nothing until the advert was watched";
  EXPECT_TRUE(end->btnADTriGet->gameObject()->activeSelf());
  EXPECT_TRUE(end->btnRefuse->gameObject()->activeSelf());

  EXPECT_EQ(end->txtGetCoin->text, "+500");
  pending();
  EXPECT_EQ(game::IOManagerData::CurrentData().Coin(), afterSettle + 1000);
  EXPECT_EQ(end->txtGetCoin->text, "+1500") << "what the round paid in all";
  EXPECT_FALSE(end->btnADTriGet->gameObject()->activeSelf());
  EXPECT_EQ(end->btnRefuse->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(end->btnRefuse->transform()->localPosition().y, refuseY);
  EXPECT_EQ(Sounds().back(), "IOADGetCoin");
  end->OnADGetTriCoinRewardFinished();
  EXPECT_EQ(game::IOManagerData::CurrentData().Coin(), afterSettle + 1000) << "the offer is good once";
}

TEST_F(EndPanel, RefusingHidesBothButtonsAndPressesTheScriptedNextButton) {
  game::UIIOEndPanel* end = OpenEnd(0);
  int nextClicks = 0;
  auto* next = engine::GameObject::Find("Canvas/EndPanel/btnNext")->GetComponent<engine::Button>();
  next->onClick.AddListener([&] { ++nextClicks; });
  end->btnRefuse->Click();
  EXPECT_EQ(nextClicks, 1);
  EXPECT_FALSE(end->btnRefuse->gameObject()->activeSelf());
  EXPECT_FALSE(end->btnADTriGet->gameObject()->activeSelf());
  EXPECT_EQ(Sounds().back(), "IOClick");
}

TEST_F(EndPanel, ATeamRoundSaysWhetherTheTeamWonBesideThePlayersOwnFigures) {
  struct Case {
    std::vector<int> kills;  // the human and two team mates, then the other team
    const char* result;
  } cases[] = {
      {{3, 4, 1, 2, 2, 1}, "我方胜利  8 : 5"},
      {{0, 1, 1, 3, 3, 2}, "我方落败  2 : 8"},
      {{1, 1, 1, 1, 1, 1}, "双方战平  3 : 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    game::UIIOEndPanel* end = OpenEnd(1234, 2, c.kills);
    ASSERT_TRUE(end->txtTeamResult->gameObject()->activeSelf());
    EXPECT_EQ(end->txtTeamResult->text, c.result);
    EXPECT_EQ(end->txtDamage->text, "1234");
    EXPECT_EQ(end->txtKill->text, std::to_string(c.kills[0]));
  }
}

TEST_F(EndPanel, OnAHostWithoutRewardedVideosTheTripleOfferSaysSo) {
  engine::GameObject::Find("Main")->GetComponent<game::FrameInit>()->PlatformType = "QQ";
  game::UIIOEndPanel* end = OpenEnd(0);
  EXPECT_FALSE(end->btnADTriGet->IsOperable());
  EXPECT_EQ(end->btnADTriGet->transform()->Find("txt")->gameObject()->GetComponent<engine::Text>()->text,
            game::kNoRewardedVideo);
  EXPECT_TRUE(end->btnRefuse->IsOperable()) << "the player goes on as ever";
}

using MatchingCard = testing_support::MatchScreenTest;

TEST_F(MatchingCard, SlidesFromAboveAndSnapsToTheBoardOnTheFirstStepBelowIt) {
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  auto tpl = game::IOStaticRes::ImgMatchingItem();
  ASSERT_NE(tpl, nullptr);
  auto* card = engine::Object::Instantiate(*tpl)->GetComponent<game::UIIOMatchingItem>();
  ASSERT_NE(card, nullptr);
  engine::Transform* item = card->imgItem->transform();
  EXPECT_EQ(item->localPosition().y, 750.0f) << "waits above the board";
  app_->Step();
  EXPECT_EQ(item->localPosition().y, 750.0f) << "still until it is filled";
  card->Init(Round().roundPlayer[0]);
  EXPECT_EQ(card->txtName->text, "你");
  app_->Step();
  EXPECT_NEAR(item->localPosition().y, 750 + (-10 - 750) * 0.4f, 1e-3) << "0.4 of the way to 10 below the rest";
  int steps = 1;
  while (item->localPosition().y >= 0 && steps < 100) {
    app_->Step();
    ++steps;
  }
  EXPECT_LT(steps, 20) << "aiming 10 below the rest, it passes below it in a few steps";
  EXPECT_TRUE(card->isMove);
  app_->Step();
  EXPECT_FALSE(card->isMove) << "the step after it passed below the board";
  EXPECT_EQ(item->localPosition().y, 0.0f);
}

}  // namespace
