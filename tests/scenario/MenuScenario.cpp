// The main menu as a player goes through it on an OPPO phone: every panel opened and closed
// by touches on the screen, a check-in, a spin of the gift wheel, coins from the advert
// offer, a role bought and chosen, an upgrade, the leaderboard, and a mode's find-match
// that the downloaded start-panel logic answers by loading the matching screen. The stored
// record is read back after each thing that changes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/menu/IORoleChoose.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIODivPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"
#include "game/ui/menu/UIIOModePanel.h"
#include "game/ui/menu/UIIONoCoinPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOStartPanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"
#include "tests/support/MenuTest.h"

namespace {

using game::AdOutcome;
using game::IOManagerData;

class MenuWalk : public testing_support::MenuTest {
 protected:
  MenuWalk() {
    frame_->PlatformType = "OPPO";
    kit_ = game::ScriptedHostKit::Install();
    game::PlayerPrefsManager::Instance()->SetQuickGameStorage(
        std::shared_ptr<game::QuickGameStorage>(std::shared_ptr<void>(), &kit_->storage));
    game::OVManager::Init(engine::Json::parse(R"({"Reward": "r1", "Banner": "b", "Box": "x", "Custom": "c"})"));
    // The OPPO start-panel logic the configuration server hands out.
    game::LuaBehaviourHttp::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
      if (name != "UIStartPanel" && name != "UITrapPanel") return std::nullopt;
      return testing_support::ReadSourceFile("server/FrameLuaCode/OV/" + name + ".lua.txt");
    });
    input_ = std::make_unique<engine::ScriptedInputSource>(*app_);
  }
  ~MenuWalk() override { game::LuaBehaviourHttp::SetScriptSource({}); }

  // A finger's tap on the widget at `path` under "Canvas", then the panels settle.
  void Touch(const std::string& path) {
    ASSERT_TRUE(input_->Click("Canvas/" + path)) << path;
    Steps(2);
    Settle();
  }
  engine::Json Record() { return engine::Json::parse(Stored()); }
  int Coins() { return Record()["Coin"].get<int>(); }
  std::string Headline() { return game::UIIOMessagePanel::Instance()->txtMess->text; }

  game::ScriptedHostKit* kit_ = nullptr;
  std::unique_ptr<engine::ScriptedInputSource> input_;
};

TEST_F(MenuWalk, EveryPanelAndButtonAsAPlayerUsesThem) {
  OpenMenu(true);
  ASSERT_EQ(ActiveScene(), "FrameStart");
  EXPECT_EQ(Record()["DayCheckCurrent"], -1) << "a new player's record, written as the menu shows";
  auto* start = game::UIIOStartPanel::Instance();
  ASSERT_TRUE(Shown(start));

  // The division: bottom division, one star, the next one ahead.
  Touch("IOStartPanel/btnDiv");
  auto* div = game::UIIODivPanel::Instance();
  ASSERT_TRUE(Shown(div));
  EXPECT_EQ(div->txtDivName->text, "青铜");
  EXPECT_FALSE(Shown(div->imgDivLast));
  Touch("IODivPanel/card/btnClose");
  EXPECT_FALSE(Shown(div));

  // The check-in: day one's 300 coins.
  Touch("IOStartPanel/btnDayCheck");
  auto* check = game::UIIODayCheckPanel::Instance();
  ASSERT_TRUE(Shown(check));
  Touch("IODayCheckPanel/card/btnCheck");
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(Record()["DayCheckGeted"], true);
  EXPECT_EQ(Headline(), "获得金币");
  EXPECT_EQ(start->txtCoin->text, "300");
  Touch("IODayCheckPanel/card/btnClose");
  EXPECT_FALSE(Shown(check));

  // The wheel: a video closed early gives nothing, one watched to the end spins it.
  Touch("IOStartPanel/btnGift");
  auto* gift = game::UIIOGiftPanel::Instance();
  kit_->outcomes = {AdOutcome::ClosedEarly};
  Touch("IOGiftPanel/card/btnADGift");
  EXPECT_FALSE(gift->IsSpinning());
  EXPECT_EQ(Coins(), 300);
  kit_->outcomes = {AdOutcome::Finished};
  Touch("IOGiftPanel/card/btnADGift");
  EXPECT_TRUE(gift->IsSpinning());
  Steps(20 * 8 + 60);
  ASSERT_FALSE(gift->IsSpinning());
  const bool wonRole = Record()["RoleData"][7]["isUnlock"].get<bool>();
  const int afterGift = Coins();
  EXPECT_TRUE(wonRole ? afterGift == 300 : afterGift == 600 || afterGift == 1100 || afterGift == 1800) << afterGift;
  Touch("IOGiftPanel/card/btnClose");
  EXPECT_FALSE(Shown(gift));

  // The roles: browse to the first one for sale, earn its price from the coin offer, buy it.
  Touch("IOStartPanel/btnRole");
  auto* roles = game::UIIORolePanel::Instance();
  ASSERT_TRUE(Shown(roles));
  EXPECT_FALSE(Shown(start));
  Touch("IORolePanel/btnLeftArrow");
  EXPECT_EQ(roles->CurrentChooseIndex(), 7);
  EXPECT_TRUE(Shown(roles->btnOtherBuy) || wonRole);
  Touch("IORolePanel/btnRightArrow");
  Touch("IORolePanel/btnRightArrow");
  ASSERT_EQ(roles->CurrentChooseIndex(), 1);
  EXPECT_EQ(roles->txtCoinBuy->text, "X2500");
  auto* offer = game::UIIONoCoinPanel::Instance();
  while (Coins() < 2500) {
    Touch("IORolePanel/card/btnCoinBuy");
    ASSERT_TRUE(Shown(offer)) << "short of coins: the offer";
    const int before = Coins();
    kit_->outcomes = {AdOutcome::Finished};
    Touch("IONoCoinPanel/card/btnADGetCoin");
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(Shown(offer));
    EXPECT_EQ(roles->txtCoin->text, std::to_string(Coins()));
  }
  const int beforeBuy = Coins();
  Touch("IORolePanel/card/btnCoinBuy");
  EXPECT_EQ(Coins(), beforeBuy - 2500);
  EXPECT_EQ(Record()["RoleData"][1]["isUnlock"], true);
  EXPECT_EQ(Record()["CurrentRoleIndex"], 1);
  EXPECT_EQ(Headline(), "解锁角色");
  // Choosing between the two owned roles.
  Touch("IORolePanel/btnLeftArrow");
  Touch("IORolePanel/card/btnChoose");
  EXPECT_EQ(Record()["CurrentRoleIndex"], 0);
  Touch("IORolePanel/btnRightArrow");
  Touch("IORolePanel/card/btnChoose");
  EXPECT_EQ(Record()["CurrentRoleIndex"], 1);
  Touch("IORolePanel/btnBack");
  EXPECT_TRUE(Shown(start));
  EXPECT_EQ(start->txtRoleName->text, "暗影之手");

  // The upgrade of the new role, paid for from the offer when short.
  Touch("IOStartPanel/btnUpgrade");
  auto* upgrade = game::UIIOUpgradePanel::Instance();
  ASSERT_TRUE(Shown(upgrade));
  EXPECT_EQ(upgrade->txtRoleName->text, "暗影之手");
  if (Coins() < 300) {
    Touch("IOUpgradePanel/card/btnUpgrade");
    ASSERT_TRUE(Shown(offer));
    kit_->outcomes = {AdOutcome::Finished};
    Touch("IONoCoinPanel/card/btnADGetCoin");
  }
  const int beforeUpgrade = Coins();
  Touch("IOUpgradePanel/card/btnUpgrade");
  EXPECT_EQ(Coins(), beforeUpgrade - 300);
  EXPECT_EQ(Record()["RoleData"][1]["level"], 1);
  EXPECT_EQ(Headline(), "角色升级");
  EXPECT_EQ(upgrade->txtCoinBuy->text, "X750");
  Touch("IOUpgradePanel/btnBack");

  // A mode, its record and board, back; another mode and the search for a match.
  Touch("IOStartPanel/btnMode1");
  auto* mode = game::UIIOModePanel::Instance();
  ASSERT_TRUE(Shown(mode));
  EXPECT_EQ(mode->txtRecordMode->text, "模式   吃鸡");
  EXPECT_EQ(mode->conRank->transform()->childCount(), 50);
  Touch("IOModePanel/btnBack");
  Touch("IOStartPanel/btnMode2");
  EXPECT_EQ(mode->txtRecordMode->text, "模式   限时");
  ASSERT_TRUE(IOManagerData::RoundData);
  EXPECT_EQ(IOManagerData::RoundData->mode, 1);
  ASSERT_TRUE(input_->Click("Canvas/IOModePanel/btnFindMatch"));
  Steps(10);
  EXPECT_EQ(ActiveScene(), "FrameMatching") << "the start panel's logic took the player on";
}

// The end scene announces what the round brought, as the menu does.
TEST_F(MenuWalk, TheEndSceneAnnouncesTheRoundsCoinsAndDivision) {
  IOManagerData::SetRoundMode(1);
  IOManagerData::RandRoundPlayer();
  IOManagerData::RoundData->roundPlayer[0].damageValue = 1000;  // first place
  app_->scenes().LoadSceneNow("FrameEnd");
  Steps(2);
  game::UIIOMessagePanel* message = game::UIIOMessagePanel::Instance();
  ASSERT_NE(message, nullptr) << "the end scene has the pop-up";
  EXPECT_TRUE(Shown(message));
  EXPECT_EQ(message->txtMess->text, "段位升级") << "the last of the coins and the star";
  EXPECT_TRUE(Shown(message->imgDiv));
  EXPECT_EQ(Record()["Division"], 1);
  Steps(60);
  EXPECT_FALSE(Shown(message)) << "it shrinks away by itself";
}

}  // namespace
