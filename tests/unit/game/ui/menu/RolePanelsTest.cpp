// The role and upgrade panels with the menu's role model: browsing, the ways a role is
// obtained, buying, choosing, upgrading up to the top level and the level-up glow.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/data/IOManagerData.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/menu/IORoleChoose.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"
#include "game/ui/menu/UIIONoCoinPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOStartPanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"
#include "tests/support/MenuTest.h"

namespace {

using game::IOManagerData;
using game::UIIORolePanel;
using game::UIIOUpgradePanel;

class RolePanels : public testing_support::MenuTest {
 protected:
  UIIORolePanel* OpenRoles() {
    OpenMenu();
    Tap(game::UIIOStartPanel::Instance()->btnRole);
    Settle();
    return UIIORolePanel::Instance();
  }
  UIIOUpgradePanel* OpenUpgrade() {
    OpenMenu();
    Tap(game::UIIOStartPanel::Instance()->btnUpgrade);
    Settle();
    return UIIOUpgradePanel::Instance();
  }
  game::IORoleChoose* Model() { return engine::GameObject::Find("IORoleChoose")->GetComponent<game::IORoleChoose>(); }
  // The model shown, -1 for none or more than one.
  int ShownModel() {
    int shown = -1;
    const auto& roles = Model()->roles;
    for (size_t i = 0; i < roles.size(); ++i)
      if (roles[i]->activeSelf()) {
        if (shown != -1) return -1;
        shown = static_cast<int>(i);
      }
    return shown;
  }
};

TEST_F(RolePanels, BrowsingWrapsRoundBothWaysAndTheModelFollows) {
  UIIORolePanel* panel = OpenRoles();
  ASSERT_EQ(Model()->roles.size(), 8u) << "one model per role, from the fighter bodies";
  EXPECT_EQ(ShownModel(), 0);
  EXPECT_EQ(panel->CurrentChooseIndex(), 0);
  Tap(panel->btnLeftArrow);
  EXPECT_EQ(panel->CurrentChooseIndex(), 7) << "left from the first is the last";
  EXPECT_EQ(panel->txtRoleName->text, "奉先");
  EXPECT_EQ(ShownModel(), 7);
  Tap(panel->btnRightArrow);
  EXPECT_EQ(panel->CurrentChooseIndex(), 0) << "right from the last is the first";
  Tap(panel->btnRightArrow);
  EXPECT_EQ(panel->CurrentChooseIndex(), 1);
  EXPECT_EQ(ShownModel(), 1);
  // Back on the start panel the current role's model returns.
  Tap(panel->btnBack);
  Settle();
  EXPECT_EQ(ShownModel(), 0);
}

TEST_F(RolePanels, EachLockedRoleShowsHowItIsObtainedAndCannotBeChosen) {
  UIIORolePanel* panel = OpenRoles();
  EXPECT_TRUE(Shown(panel->btnChoosed)) << "the current role";
  EXPECT_FALSE(Shown(panel->imgLock));
  EXPECT_EQ(panel->txtPropertyAttack->text, "=  500");
  EXPECT_EQ(panel->txtPropertyLife->text, "=  10000");
  Tap(panel->btnRightArrow);  // 暗影之手, bought with coins
  EXPECT_TRUE(Shown(panel->imgLock));
  EXPECT_TRUE(Shown(panel->btnCoinBuy));
  EXPECT_EQ(panel->txtCoinBuy->text, "X2500");
  EXPECT_FALSE(Shown(panel->btnChoose));
  EXPECT_EQ(panel->txtPropertyLife->text, "=  9000");
  struct Case {
    int role;
    bool byDayCheck;
  };
  for (const Case& c : {Case{6, true}, Case{7, false}}) {
    while (panel->CurrentChooseIndex() != c.role) Tap(panel->btnRightArrow);
    SCOPED_TRACE(c.role);
    EXPECT_TRUE(Shown(panel->imgLock));
    EXPECT_TRUE(Shown(panel->btnOtherBuy));
    EXPECT_FALSE(Shown(panel->btnCoinBuy)) << "not for sale";
    EXPECT_FALSE(Shown(panel->btnChoose));
    EXPECT_EQ(Shown(panel->imgByDayCheckBuy), c.byDayCheck);
    EXPECT_EQ(Shown(panel->imgByGiftBuy), !c.byDayCheck);
    panel->onBtnChooseClick();  // however the tap reaches it
    EXPECT_EQ(IOManagerData::CurrentData().CurrentRoleIndex(), 0) << "a role not owned is never chosen";
  }
}

TEST_F(RolePanels, ARoleWonByTheCheckInOrTheWheelLeadsThereAndIsReadyOnceWon) {
  // The wheel's role is a sure win, and the check-in's role is today's reward.
  EditSettings([](engine::Json& s) {
    s["GiftSetting"] = {{{"GiftType", 1}, {"value", 7}, {"percent", 1.0}},
                        {{"GiftType", 0}, {"value", 5}, {"percent", 0.0}}};
    s["DayCheckSetting"][0] = {{"CheckType", 1}, {"value", 6}};
  });
  UIIORolePanel* panel = OpenRoles();
  struct Case {
    int role;
    engine::Component* leadsTo;
  } cases[] = {{6, game::UIIODayCheckPanel::Instance()}, {7, game::UIIOGiftPanel::Instance()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    while (panel->CurrentChooseIndex() != c.role) Tap(panel->btnRightArrow);
    Tap(panel->btnOtherBuy);
    Settle();
    ASSERT_TRUE(Shown(c.leadsTo)) << "opened over the role panel";
    EXPECT_TRUE(Shown(panel));
    if (c.role == 6) {
      Tap(game::UIIODayCheckPanel::Instance()->btnCheck);
      Tap(game::UIIODayCheckPanel::Instance()->btnClose);
    } else {
      Tap(game::UIIOGiftPanel::Instance()->btnADGift);  // on WeChat without its advert object it pays at once
      Steps(20 * 8 + 60);
      Tap(game::UIIOGiftPanel::Instance()->btnClose);
    }
    Settle();
    EXPECT_TRUE(IOManagerData::CurrentData().RoleData()[static_cast<size_t>(c.role)].isUnlock);
    EXPECT_TRUE(Shown(panel->btnChoose)) << "the role on show can be chosen at once";
    EXPECT_FALSE(Shown(panel->imgLock));
    EXPECT_FALSE(Shown(panel->btnOtherBuy));
  }
}

TEST_F(RolePanels, BuyingWithExactlyThePriceUnlocksChoosesAndLeavesNothing) {
  IOManagerData::CurrentData().SetCoin(2500);
  UIIORolePanel* panel = OpenRoles();
  Tap(panel->btnRightArrow);
  Tap(panel->btnCoinBuy);
  const game::IODataFrame& d = IOManagerData::CurrentData();
  EXPECT_EQ(d.Coin(), 0);
  EXPECT_TRUE(d.RoleData()[1].isUnlock);
  EXPECT_EQ(d.CurrentRoleIndex(), 1);
  EXPECT_EQ(panel->txtCoin->text, "0");
  EXPECT_TRUE(Shown(panel->btnChoosed));
  EXPECT_FALSE(Shown(panel->imgLock));
  EXPECT_NE(Stored().find("\"Coin\":0,"), std::string::npos);
  EXPECT_NE(Stored().find("\"CurrentRoleIndex\":1,"), std::string::npos);
  EXPECT_EQ(engine::Json::parse(Stored())["RoleData"][1]["isUnlock"], true);
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), "IORoleUpBuy"), Sounds().end());
  // An owned role can be chosen again, and back.
  Tap(panel->btnLeftArrow);
  EXPECT_TRUE(Shown(panel->btnChoose));
  Tap(panel->btnChoose);
  EXPECT_EQ(IOManagerData::CurrentData().CurrentRoleIndex(), 0);
}

TEST_F(RolePanels, BuyingShortOfCoinsOffersTheCoinAdvertAndSpendsNothing) {
  IOManagerData::CurrentData().SetCoin(2499);
  UIIORolePanel* panel = OpenRoles();
  Tap(panel->btnRightArrow);
  Tap(panel->btnCoinBuy);
  Settle();
  EXPECT_TRUE(Shown(game::UIIONoCoinPanel::Instance()));
  EXPECT_TRUE(Shown(panel)) << "offered over the role panel";
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 2499);
  EXPECT_FALSE(IOManagerData::CurrentData().RoleData()[1].isUnlock);
}

TEST_F(RolePanels, UpgradingStopsAtTheTopLevelAndGlowsEachTime) {
  game::IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(300 + 750 + 1200 + 1650);
  UIIOUpgradePanel* panel = OpenUpgrade();
  const int prices[] = {300, 750, 1200, 1650};
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(Shown(panel->btnUpgrade));
    EXPECT_FALSE(Shown(panel->btnMaxLevel));
    EXPECT_EQ(panel->txtCoinBuy->text, "X" + std::to_string(prices[level]));
    Tap(panel->btnUpgrade);
    EXPECT_EQ(d.RoleData()[0].level, level + 1);
    EXPECT_EQ(engine::Json::parse(Stored())["RoleData"][0]["level"], level + 1) << "written at once";
    EXPECT_TRUE(Model()->IsShowingLevelUp());
    EXPECT_TRUE(Model()->levelupEffectData.effectObj->activeSelf());
    if (level == 0) {
      // Grown to full size, the level-up stands over the role's head, not in front of it.
      Steps(10);
      auto* message = game::UIIOMessagePanel::Instance();
      ASSERT_TRUE(Shown(message));
      const engine::Rect shown = message->GetComponent<engine::RectTransform>()->GetScreenRect();
      const engine::Vector3 head =
          engine::Camera::main()->WorldToScreenPoint(Model()->transform()->position() + engine::Vector3(0, 2.0f, 0));
      EXPECT_GT(shown.yMin(), head.y) << shown;
      EXPECT_TRUE(shown.xMin() < head.x && head.x < shown.xMax()) << "right above it";
    }
  }
  EXPECT_EQ(d.Coin(), 0);
  EXPECT_FALSE(Shown(panel->btnUpgrade)) << "level 4 is the top of five";
  EXPECT_TRUE(Shown(panel->btnMaxLevel));
  EXPECT_EQ(panel->txtPropertyLife->text, "=  12000");
  EXPECT_EQ(panel->txtPropertyAttack->text, "=  600");
  panel->onBtnUpgradeClick();
  EXPECT_EQ(d.RoleData()[0].level, 4) << "no level past the top, however the tap reaches it";
  Steps(80);  // the glow lasts 1.5 s
  EXPECT_FALSE(Model()->IsShowingLevelUp());
  EXPECT_FALSE(Model()->levelupEffectData.effectObj->activeSelf());
}

TEST_F(RolePanels, UpgradingShortOfCoinsOffersTheCoinAdvert) {
  IOManagerData::CurrentData().SetCoin(299);
  UIIOUpgradePanel* panel = OpenUpgrade();
  Tap(panel->btnUpgrade);
  Settle();
  EXPECT_TRUE(Shown(game::UIIONoCoinPanel::Instance()));
  EXPECT_EQ(IOManagerData::CurrentData().RoleData()[0].level, 0);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 299);
  EXPECT_FALSE(Model()->IsShowingLevelUp());
}

}  // namespace
