// The check-in, the gift wheel and the coin offer: the calendar moving on the days the panel
// is shown, the wheel's draw and what it may give, and adverts that pay only when watched.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/IOManagerData.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "game/ui/common/RewardButton.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"
#include "game/ui/menu/UIIONoCoinPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOStartPanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"
#include "tests/support/MenuTest.h"

namespace {

using game::AdOutcome;
using game::IOManagerData;
using game::TypeGift;
using game::UIIODayCheckPanel;
using game::UIIOGiftPanel;

class RewardPanels : public testing_support::MenuTest {
 protected:
  // An OPPO phone whose next videos end as the test says.
  game::ScriptedHostKit* OppoHost() {
    frame_->PlatformType = "OPPO";
    game::ScriptedHostKit* kit = game::ScriptedHostKit::Install();
    // The game keeps its record in the host's storage, which lives as long as the kit.
    game::PlayerPrefsManager::Instance()->SetQuickGameStorage(
        std::shared_ptr<game::QuickGameStorage>(std::shared_ptr<void>(), &kit->storage));
    game::OVManager::Init(engine::Json::parse(R"({"Reward": "r1", "Banner": "b", "Box": "x", "Custom": "c"})"));
    return kit;
  }
  UIIODayCheckPanel* OpenCheckIn() {
    Tap(game::UIIOStartPanel::Instance()->btnDayCheck);
    Settle();
    return UIIODayCheckPanel::Instance();
  }
  void CloseCheckIn() {
    Tap(UIIODayCheckPanel::Instance()->btnClose);
    Settle();
  }
  UIIOGiftPanel* OpenGift() {
    Tap(game::UIIOStartPanel::Instance()->btnGift);
    Settle();
    return UIIOGiftPanel::Instance();
  }
  void CloseGift() {
    Tap(UIIOGiftPanel::Instance()->btnClose);
    Settle();
  }
  // Steps through a whole spin: twenty flicks of 0.15 s and the prize's second.
  void Spin() { Steps(20 * 8 + 60); }
  game::UIIOMessagePanel* Message() { return game::UIIOMessagePanel::Instance(); }
};

TEST_F(RewardPanels, TheFirstCheckInShowsDayZeroAndTakesItOnce) {
  OpenMenu();
  UIIODayCheckPanel* panel = OpenCheckIn();
  const game::IODataFrame& d = IOManagerData::CurrentData();
  EXPECT_EQ(d.DayCheckCurrent(), 5) << "the calendar starts on the day it is first shown";
  EXPECT_EQ(panel->imgDayTitle->sprite.path(), "IOFrameUI/DayCheck/txtDay1");
  EXPECT_EQ(panel->txtCurCoin->text, "X300");
  EXPECT_TRUE(Shown(panel->txtCurCoin));
  EXPECT_FALSE(Shown(panel->imgCurRoleBG));
  EXPECT_FALSE(Shown(panel->imgDayLast)) << "no day before the first";
  EXPECT_TRUE(Shown(panel->imgDayNext));
  EXPECT_EQ(panel->txtNextCoin->text, "X500");
  EXPECT_TRUE(Shown(panel->btnCheck));
  Tap(panel->btnCheck);
  EXPECT_EQ(d.Coin(), 300);
  EXPECT_TRUE(d.DayCheckGeted());
  EXPECT_NE(Stored().find("\"Coin\":300,\"DayCheckCount\":0,\"DayCheckCurrent\":5,\"DayCheckGeted\":true"),
            std::string::npos)
      << Stored();
  EXPECT_EQ(game::UIIOStartPanel::Instance()->txtCoin->text, "300") << "the start panel's counter follows";
  EXPECT_EQ(Message()->txtMess->text, "获得金币");
  EXPECT_FALSE(Shown(panel->btnCheck));
  EXPECT_TRUE(Shown(panel->btnChecked));
  panel->onBtnCheckClick();
  EXPECT_EQ(d.Coin(), 300) << "one reward a day";
  CloseCheckIn();
  panel = OpenCheckIn();  // the same day
  EXPECT_TRUE(Shown(panel->btnChecked));
  EXPECT_EQ(d.DayCheckCount(), 0);
}

TEST_F(RewardPanels, TheCheckInButtonCarriesADotWhileARewardWaits) {
  OpenMenu();
  auto dot = [] {
    return game::UIIOStartPanel::Instance()->btnDayCheck->transform()->Find("imgDot")->gameObject()->activeSelf();
  };
  EXPECT_TRUE(dot()) << "a new player's first day";
  Tap(OpenCheckIn()->btnCheck);
  EXPECT_FALSE(dot()) << "taken";
  CloseCheckIn();
  OpenMenu();
  EXPECT_FALSE(dot()) << "still the same day";
  SetDay(6);
  OpenMenu();
  EXPECT_TRUE(dot()) << "a new day has its reward";
  EXPECT_EQ(IOManagerData::CurrentData().DayCheckCount(), 0) << "the calendar moves only when the panel shows";
}

TEST_F(RewardPanels, TheCalendarMovesOnOneDayForEachNewDateItIsShownOn) {
  OpenMenu();
  const game::IODataFrame& d = IOManagerData::CurrentData();
  const int dates[] = {5, 9, 9, 30, 1, 2, 3, 4, 28};
  const int expectedDay[] = {0, 1, 1, 2, 3, 4, 5, 6, 6};
  for (size_t i = 0; i < std::size(dates); ++i) {
    SCOPED_TRACE(i);
    SetDay(dates[i]);
    UIIODayCheckPanel* panel = OpenCheckIn();
    EXPECT_EQ(d.DayCheckCount(), expectedDay[i]);
    const int day = expectedDay[i];
    EXPECT_EQ(Shown(panel->imgDayLast), day > 0);
    EXPECT_EQ(Shown(panel->imgDayNext), day < 6);
    // The slots shown share the card's middle: no empty third on the first or the last day.
    auto x = [](engine::Image* slot) { return slot->GetComponent<engine::RectTransform>()->anchoredPosition().x; };
    const float middle = day == 0   ? (x(panel->imgDayCur) + x(panel->imgDayNext)) / 2
                         : day == 6 ? (x(panel->imgDayLast) + x(panel->imgDayCur)) / 2
                                    : x(panel->imgDayCur);
    EXPECT_FLOAT_EQ(middle, 0.0f);
    if (day == 2 && !d.DayCheckGeted()) {
      // The third day's reward is the check-in role.
      EXPECT_TRUE(Shown(panel->imgCurRoleBG));
      EXPECT_FALSE(Shown(panel->txtCurCoin));
      EXPECT_EQ(panel->imgCurRole->sprite.path(), "IOFrameUI/RoleHead/7");
      Tap(panel->btnCheck);
      EXPECT_TRUE(d.RoleData()[6].isUnlock);
      EXPECT_EQ(Message()->txtMess->text, "解锁角色");
      EXPECT_EQ(Message()->txtMessValue->text, "金属大师");
    } else if (day == 6) {
      EXPECT_EQ(panel->txtLastCoin->text, "X2000") << "the day before the seventh";
      if (!d.DayCheckGeted()) Tap(panel->btnCheck);
      EXPECT_TRUE(Shown(panel->btnChecked)) << "after the seventh reward nothing opens again";
    } else if (!d.DayCheckGeted()) {
      Tap(panel->btnCheck);
    }
    CloseCheckIn();
  }
  EXPECT_EQ(d.Coin(), 300 + 500 + 1000 + 2000 + 2000 + 2000);
}

TEST_F(RewardPanels, TheWheelsDrawUsesThresholdsAndNeverOffersAnOwnedRole) {
  OpenMenu();
  struct Case {
    float r;
    TypeGift type;
    int value;
  };
  const std::vector<game::IODataSettingGift> all = UIIOGiftPanel::Candidates();
  ASSERT_EQ(all.size(), 4u);
  for (const Case& c : {Case{0, TypeGift::Role, 7}, Case{0.05f, TypeGift::Role, 7}, Case{0.06f, TypeGift::Coin, 1500},
                        Case{0.15f, TypeGift::Coin, 1500}, Case{0.2f, TypeGift::Coin, 800},
                        Case{0.21f, TypeGift::Coin, 300}, Case{1, TypeGift::Coin, 300}}) {
    const game::IODataSettingGift prize = UIIOGiftPanel::PickPrize(all, c.r);
    EXPECT_EQ(prize.GiftType, c.type) << c.r;
    EXPECT_EQ(prize.value, c.value) << c.r;
  }
  IOManagerData::CurrentData().RoleData()[7].isUnlock = true;
  const std::vector<game::IODataSettingGift> left = UIIOGiftPanel::Candidates();
  ASSERT_EQ(left.size(), 3u);
  for (const auto& g : left) EXPECT_EQ(g.GiftType, TypeGift::Coin);
  EXPECT_EQ(UIIOGiftPanel::PickPrize(left, 0.05f).value, 1500);
}

TEST_F(RewardPanels, TheWheelsSlicesShowItsPrizesAndItComesToRestOnThePrizeWon) {
  OpenMenu();
  UIIOGiftPanel* gift = OpenGift();
  ASSERT_EQ(gift->slices.size(), 8u);
  auto slice = [&](size_t k) -> std::string {
    engine::Transform* t = gift->slices[k]->transform();
    if (t->Find("imgRole")->gameObject()->activeSelf())
      return t->Find("imgRole")->gameObject()->GetComponent<engine::Image>()->sprite.path();
    return t->Find("txtValue")->gameObject()->GetComponent<engine::Text>()->text;
  };
  // The wheel of the reference settings, twice round: 300, 800, 1500 coins and role 7 (head 8).
  for (size_t k = 0; k < 8; ++k) {
    const char* expected[] = {"300", "800", "1500", "IOFrameUI/RoleHead/8"};
    EXPECT_EQ(slice(k), expected[k % 4]) << k;
  }
  IOManagerData::CurrentData().RoleData()[7].isUnlock = true;
  CloseGift();
  gift = OpenGift();
  EXPECT_EQ(slice(3), "300") << "a role owned leaves the wheel";

  for (int spin = 0; spin < 3; ++spin) {
    SCOPED_TRACE(spin);
    const int before = IOManagerData::CurrentData().Coin();
    Tap(gift->btnADGift);  // on WeChat without its advert object the reward pays at once
    Spin();
    const std::string won = std::to_string(IOManagerData::CurrentData().Coin() - before);
    // The slice under the pointer, straight above the wheel's middle, shows what was won.
    const engine::Vector2 hub = gift->imgBGShow->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    size_t top = 0;
    float best = -1e9f;
    for (size_t k = 0; k < 8; ++k) {
      const engine::Vector2 at = gift->slices[k]->GetComponent<engine::RectTransform>()->GetScreenRect().center();
      if (at.y - hub.y - std::abs(at.x - hub.x) > best) {
        best = at.y - hub.y - std::abs(at.x - hub.x);
        top = k;
      }
    }
    EXPECT_NEAR(gift->slices[top]->GetComponent<engine::RectTransform>()->GetScreenRect().center().x, hub.x, 1.0f);
    EXPECT_EQ(slice(top), won);
  }
}

TEST_F(RewardPanels, AWatchedVideoSpinsTheWheelOnceAndAClosedOneDoesNot) {
  game::ScriptedHostKit* kit = OppoHost();
  IOManagerData::CurrentData().RoleData()[7].isUnlock = true;  // the role prize is owned
  OpenMenu();
  UIIOGiftPanel* gift = OpenGift();
  EXPECT_TRUE(Shown(gift->imgQuestion));
  kit->outcomes = {AdOutcome::ClosedEarly};
  Tap(gift->btnADGift);
  EXPECT_FALSE(gift->IsSpinning());
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 0);
  EXPECT_TRUE(Shown(gift->btnADGift));

  kit->outcomes = {AdOutcome::Finished};
  Tap(gift->btnADGift);
  ASSERT_TRUE(gift->IsSpinning());
  EXPECT_FALSE(Shown(gift->btnADGift)) << "hidden while the wheel turns";
  EXPECT_FALSE(Shown(gift->btnClose));
  EXPECT_FALSE(Shown(gift->imgQuestion));
  bool roleShown = false;
  for (int i = 0; i < 20 * 8 + 60 && gift->IsSpinning(); ++i) {
    roleShown = roleShown || Shown(gift->imgRole);
    app_->Step();
  }
  EXPECT_FALSE(gift->IsSpinning());
  EXPECT_FALSE(roleShown) << "an owned role is not among the pictures, not even while it turns";
  const int coins = IOManagerData::CurrentData().Coin();
  EXPECT_TRUE(coins == 300 || coins == 800 || coins == 1500) << coins;
  EXPECT_NE(Stored().find("\"Coin\":" + std::to_string(coins) + ","), std::string::npos);
  EXPECT_EQ(game::UIIOStartPanel::Instance()->txtCoin->text, std::to_string(coins));
  EXPECT_TRUE(Shown(gift->imgQuestion)) << "ready for another advert";
  EXPECT_TRUE(Shown(gift->btnADGift));
  EXPECT_TRUE(Shown(gift->btnClose));
}

TEST_F(RewardPanels, TheWheelCanGiveTheRoleAndThenNeverAgain) {
  // Every prize but the role costs nothing to lose: the first spin gives it for sure.
  EditSettings([](engine::Json& s) {
    s["GiftSetting"] = {{{"GiftType", 1}, {"value", 7}, {"percent", 1.0}},
                        {{"GiftType", 0}, {"value", 5}, {"percent", 0.0}}};
  });
  game::ScriptedHostKit* kit = OppoHost();
  OpenMenu();
  UIIOGiftPanel* gift = OpenGift();
  kit->outcomes = {AdOutcome::Finished, AdOutcome::Finished};
  Tap(gift->btnADGift);
  Spin();
  EXPECT_TRUE(IOManagerData::CurrentData().RoleData()[7].isUnlock);
  EXPECT_EQ(engine::Json::parse(Stored())["RoleData"][7]["isUnlock"], true);
  Tap(gift->btnADGift);
  Spin();
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 5) << "only the coins are left to win";
}

TEST_F(RewardPanels, AWheelWithNothingLeftToGiveDoesNotSpin) {
  EditSettings([](engine::Json& s) { s["GiftSetting"] = {{{"GiftType", 1}, {"value", 7}, {"percent", 1.0}}}; });
  IOManagerData::CurrentData().RoleData()[7].isUnlock = true;
  OpenMenu();
  UIIOGiftPanel* gift = OpenGift();  // on WeChat without its advert object a reward pays at once
  Tap(gift->btnADGift);
  EXPECT_FALSE(gift->IsSpinning());
  EXPECT_TRUE(Shown(gift->btnClose)) << "the player can leave";
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 0);
}

TEST_F(RewardPanels, TheCoinOfferPaysForAWatchedVideoOnly) {
  game::ScriptedHostKit* kit = OppoHost();
  IOManagerData::CurrentData().SetCoin(100);
  OpenMenu();
  Tap(game::UIIOStartPanel::Instance()->btnUpgrade);
  Settle();
  auto* upgrade = game::UIIOUpgradePanel::Instance();
  Tap(upgrade->btnUpgrade);
  Settle();
  auto* offer = game::UIIONoCoinPanel::Instance();
  ASSERT_TRUE(Shown(offer));
  EXPECT_EQ(offer->txtCoin->text, "X500");
  kit->outcomes = {AdOutcome::ClosedEarly};
  Tap(offer->btnADGetCoin);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 100);
  Settle();
  EXPECT_TRUE(Shown(offer)) << "nothing earned, nothing changes";
  kit->outcomes = {AdOutcome::Finished};
  Tap(offer->btnADGetCoin);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 600);
  EXPECT_EQ(upgrade->txtCoin->text, "600");
  EXPECT_EQ(game::UIIORolePanel::Instance()->txtCoin->text, "600") << "both role screens' counters";
  EXPECT_EQ(Message()->txtMessValue->text, "X500");
  Settle();
  EXPECT_FALSE(Shown(offer));
  Tap(upgrade->btnUpgrade);
  EXPECT_EQ(IOManagerData::CurrentData().RoleData()[0].level, 1) << "now the upgrade goes through";
}

TEST_F(RewardPanels, AHostWithoutRewardedVideosSaysSoOnEveryOfferAndNeverPays) {
  frame_->PlatformType = "QQ";
  OpenMenu();
  auto saysNone = [](engine::Button* button) {
    SCOPED_TRACE(button->gameObject()->name());
    EXPECT_FALSE(button->IsOperable()) << "a tap would lead nowhere";
    EXPECT_EQ(button->transform()->Find("txt")->gameObject()->GetComponent<engine::Text>()->text,
              game::kNoRewardedVideo);
    EXPECT_FALSE(button->transform()->Find("ico")->gameObject()->activeSelf()) << "no video mark";
  };
  UIIOGiftPanel* gift = OpenGift();
  saysNone(gift->btnADGift);
  EXPECT_FALSE(gift->btnADGift->Click());
  Spin();
  EXPECT_FALSE(gift->IsSpinning());
  Tap(gift->btnClose);
  Settle();
  Tap(game::UIIOStartPanel::Instance()->btnUpgrade);
  Settle();
  Tap(game::UIIOUpgradePanel::Instance()->btnUpgrade);
  Settle();
  saysNone(game::UIIONoCoinPanel::Instance()->btnADGetCoin);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 0);
}

}  // namespace
