// The start, mode and division panels on the real menu scene: the first record, the mode
// buttons, the record texts, the leaderboard and the division's neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIODivPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"
#include "game/ui/menu/UIIOModePanel.h"
#include "game/ui/menu/UIIONoCoinPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOScrollList.h"
#include "game/ui/menu/UIIOStartPanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"
#include "tests/support/MenuTest.h"

namespace {

using game::IOManagerData;
using game::UIIOModePanel;
using game::UIIOStartPanel;

class StartAndModePanel : public testing_support::MenuTest {
 protected:
  // Chooses mode button 1, 2 or 3 and waits for the mode panel.
  UIIOModePanel* ChooseMode(int button) {
    UIIOStartPanel* start = UIIOStartPanel::Instance();
    engine::Button* buttons[] = {start->btnMode1, start->btnMode2, start->btnMode3};
    Tap(buttons[button - 1]);
    Settle();
    return UIIOModePanel::Instance();
  }
  static std::string RowText(engine::GameObject* row, const char* child) {
    return row->transform()->Find(child)->gameObject()->GetComponent<engine::Text>()->text;
  }
  static std::string RowSprite(engine::GameObject* row, const char* child) {
    return row->transform()->Find(child)->gameObject()->GetComponent<engine::Image>()->sprite.path();
  }
};

TEST_F(StartAndModePanel, TheFirstShowWritesTheNewPlayersRecordInItsStoredForm) {
  EXPECT_EQ(Stored(), "<absent>");
  OpenMenu();
  std::string roles = "{\"isUnlock\":true,\"level\":0}";
  for (int i = 1; i < 8; ++i) roles += ",{\"isUnlock\":false,\"level\":0}";
  EXPECT_EQ(Stored(),
            "{\"Division\":0,\"Coin\":0,\"DayCheckCount\":0,\"DayCheckCurrent\":-1,\"DayCheckGeted\":false,"
            "\"CurrentRoleIndex\":0,\"RoleData\":[" +
                roles +
                "],\"CombatRecordData\":{\"RoundCount\":0,\"modeCombatCount\":[0,0,0],"
                "\"modeCombatWinCount\":[0,0,0]}}");
  UIIOStartPanel* start = UIIOStartPanel::Instance();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->txtRoleName->text, "苍狼");
  EXPECT_EQ(start->txtCoin->text, "0");
  EXPECT_FALSE(Shown(game::UIIODayCheckPanel::Instance())) << "no check-in before the first round";
  // Each mode button reads its mode from the settings.
  auto label = [](engine::Button* b) {
    return b->transform()->Find("txtName")->gameObject()->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(label(start->btnMode1), "吃鸡模式");
  EXPECT_EQ(label(start->btnMode2), "限时模式");
  EXPECT_EQ(label(start->btnMode3), "团队击杀模式");
  // Each card says when its round ends and that the places follow the damage dealt, as the
  // settlement ranks them; none promises a win for surviving or for kills.
  auto rules = [](engine::Button* b) {
    return b->transform()->Find("txtDesc")->gameObject()->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(rules(start->btnMode1), "6人乱斗，倒下出局\n按造成伤害排名");
  EXPECT_EQ(rules(start->btnMode2), "6人乱斗，限时120秒\n按造成伤害排名");
  EXPECT_EQ(rules(start->btnMode3), "6人分两队，先拿8杀结束\n按造成伤害排名");
}

TEST_F(StartAndModePanel, TheCheckInOpensByItselfOnceOnEachDayWithARewardToTake) {
  IOManagerData::CurrentData().CombatRecordData().RoundCount = 1;
  IOManagerData::SaveData();
  OpenMenu();
  auto* check = game::UIIODayCheckPanel::Instance();
  ASSERT_TRUE(Shown(check)) << "a round played and today's reward open";
  Tap(check->btnClose);
  Settle();
  EXPECT_FALSE(Shown(check));
  OpenMenu();
  EXPECT_FALSE(Shown(game::UIIODayCheckPanel::Instance())) << "back from another round the same day: once is enough";

  SetDay(6);
  OpenMenu();
  ASSERT_TRUE(Shown(check = game::UIIODayCheckPanel::Instance())) << "a new day, though yesterday's stayed open";
  Tap(check->btnCheck);
  Tap(check->btnClose);
  Settle();
  SetDay(7);
  OpenMenu();
  ASSERT_TRUE(Shown(check = game::UIIODayCheckPanel::Instance())) << "a new day after a taken one opens the next";
  EXPECT_EQ(game::IOToolDayCheck::GetCurrentDay(), 2);
  Tap(check->btnCheck);
  Tap(check->btnClose);
  Settle();
  SetDay(8);
  game::IOManagerData::CurrentData().SetDayCheckCount(6);
  game::IOManagerData::CurrentData().SetDayCheckGeted(true);
  OpenMenu();
  EXPECT_FALSE(Shown(game::UIIODayCheckPanel::Instance())) << "all seven taken: nothing left to open it for";
}

TEST_F(StartAndModePanel, AModeButtonStartsItsRoundAndShowsItsRecord) {
  game::IODataCombatRecord& record = IOManagerData::CurrentData().CombatRecordData();
  record.modeCombatCount = {0, 3, 7};
  record.modeCombatWinCount = {0, 2, 7};
  OpenMenu();
  struct Case {
    int button, mode;
    const char *name, *count, *rate;
  };
  for (const Case& c :
       {Case{1, 0, "模式   吃鸡", "场次   0", "胜率   0%"}, Case{2, 1, "模式   限时", "场次   3", "胜率   66%"},
        Case{3, 2, "模式   团队击杀", "场次   7", "胜率   100%"}}) {
    SCOPED_TRACE(c.button);
    UIIOModePanel* mode = ChooseMode(c.button);
    ASSERT_TRUE(IOManagerData::RoundData);
    EXPECT_EQ(IOManagerData::RoundData->mode, c.mode);
    EXPECT_EQ(IOManagerData::RoundData->GameState, game::IOGameState::StartCount);
    ASSERT_TRUE(Shown(mode));
    EXPECT_FALSE(Shown(UIIOStartPanel::Instance())) << "the mode panel replaces the start panel";
    EXPECT_EQ(mode->txtRecordMode->text, c.name);
    EXPECT_EQ(mode->txtRecordCount->text, c.count);
    EXPECT_EQ(mode->txtRecordWinPercent->text, c.rate);
    Tap(mode->btnBack);
    Settle();
    EXPECT_TRUE(Shown(UIIOStartPanel::Instance()));
    EXPECT_FALSE(Shown(mode));
  }
}

TEST_F(StartAndModePanel, EveryRuleSetHasItsRecordTitle) {
  EditSettings([](engine::Json& s) {
    s["ModeSetting"] = engine::Json::array();
    for (int t = 0; t <= 6; ++t)
      s["ModeSetting"].push_back({{"value", 60}, {"type", t}, {"playerCount", 6}, {"lifePercent", 1}});
  });
  IOManagerData::CurrentData();
  OpenMenu();
  UIIOModePanel* mode = ChooseMode(1);
  const char* titles[] = {"模式   吃鸡",     "模式   限时",     "模式   击杀", "模式   团队击杀",
                          "模式   团队限时", "模式   团队歼灭", "TODO"};
  for (int t = 0; t <= 6; ++t) {
    mode->ShowRecord(t);
    EXPECT_EQ(mode->txtRecordMode->text, titles[t]) << "type " << t;
  }
  EXPECT_EQ(UIIOModePanel::WinPercent(0, 0), 0);
  EXPECT_EQ(UIIOModePanel::WinPercent(2, 3), 66);
  EXPECT_EQ(UIIOModePanel::WinPercent(1, 3), 33);
  EXPECT_EQ(UIIOModePanel::WinPercent(7, 10), 70);
}

TEST_F(StartAndModePanel, TheLeaderboardShowsFiftyRowsWithThePlayerAmongThem) {
  IOManagerData::CurrentData().SetDivision(34);
  OpenMenu();
  EXPECT_EQ(Stored(game::IOToolFRank::kRankKey), "<absent>") << "made when the board is first shown";
  UIIOModePanel* mode = ChooseMode(1);
  engine::Transform* rows = mode->conRank->transform();
  ASSERT_EQ(rows->childCount(), 50);
  const std::string stored = Stored(game::IOToolFRank::kRankKey);
  EXPECT_EQ(engine::Json::parse(stored).size(), 50u) << "the fifty made-up players are kept";
  const char* heads[] = {"IOFrameUI/Mode/imgRank1HeadBG", "IOFrameUI/Mode/imgRank2HeadBG",
                         "IOFrameUI/Mode/imgRank3HeadBG", "IOFrameUI/Mode/imgRankNHeadBG"};
  for (int r = 0; r < 50; ++r) {
    engine::GameObject* row = rows->GetChild(r)->gameObject();
    EXPECT_EQ(RowText(row, "txtRank"), std::to_string(r + 1));
    EXPECT_EQ(RowSprite(row, "imgHeadBG"), heads[r < 3 ? r : 3]);
  }
  // 34 points: ahead of every made-up player with 34 (they start at 15 to 34).
  engine::GameObject* first = rows->GetChild(0)->gameObject();
  EXPECT_EQ(RowText(first, "txtName"), "(自己)");
  EXPECT_EQ(RowText(first, "txtDivStar"), "X15");
  EXPECT_EQ(RowSprite(first, "imgDiv"), "IOFrameUI/Div/imgDiv5");
  EXPECT_TRUE(first->transform()->Find("imgSelf")->gameObject()->activeSelf());
  EXPECT_FALSE(rows->GetChild(1)->Find("imgSelf")->gameObject()->activeSelf());
}

TEST_F(StartAndModePanel, TheLeaderboardIsDraggedARowAtATime) {
  OpenMenu();
  UIIOModePanel* mode = ChooseMode(1);
  auto* list = mode->conRank->GetComponent<game::UIIOScrollList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->VisibleRows(), 6);
  auto shownRows = [&] {
    std::vector<int> shown;
    for (int i = 0; i < list->RowCount(); ++i)
      if (list->transform()->GetChild(i)->gameObject()->activeSelf()) shown.push_back(i);
    return shown;
  };
  EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "only whole rows inside the window";
  // A finger drags the list up by two rows' height (screen pixels are canvas units × 0.96).
  engine::ScriptedInputSource input(*app_);
  const engine::Rect area = mode->conRank->GetScreenRect();
  const engine::Vector2 from = area.center();
  input.Press(from);
  app_->Step();
  input.MoveTo({from.x, from.y + 2 * 62 * 0.96f});
  app_->Step();
  input.Release();
  Steps(2);
  EXPECT_EQ(list->firstRow, 2);
  EXPECT_EQ(shownRows(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  list->ScrollTo(100);
  app_->Step();
  EXPECT_EQ(list->firstRow, 44) << "the last row stops at the bottom of the window";
  EXPECT_EQ(shownRows().back(), 49);
  list->ScrollTo(-3);
  EXPECT_EQ(list->firstRow, 0);
}

TEST_F(StartAndModePanel, TheFindMatchButtonTapsTheScriptStartButtonOnlyWhenItIsAnswered) {
  OpenMenu();
  UIIOModePanel* mode = ChooseMode(2);
  auto* start = engine::GameObject::Find("Canvas/StartPanel/btnStart")->GetComponent<engine::Button>();
  Tap(mode->btnFindMatch);
  EXPECT_EQ(game::UIIOMessagePanel::Instance()->lastNotice, UIIOModePanel::kFindMatchFailed)
      << "the player is told the search did not start";
  EXPECT_TRUE(Shown(game::UIIOMessagePanel::Instance()));
  Settle();
  EXPECT_TRUE(Shown(mode)) << "nothing answers the start button: the player stays here";
  EXPECT_TRUE(Shown(mode->btnFindMatch));
  int taps = 0;
  start->onClick.AddListener([&] { ++taps; });
  Tap(mode->btnFindMatch);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(Shown(mode->btnFindMatch));
  EXPECT_FALSE(Shown(mode->btnBack));
  Settle();
  EXPECT_FALSE(Shown(mode)) << "slid out, opening nothing";
  EXPECT_FALSE(Shown(UIIOStartPanel::Instance()));
}

TEST_F(StartAndModePanel, EscDoesWhatThePanelInFrontsBackOrCloseButtonDoes) {
  OpenMenu();
  auto escape = [this] {
    auto& keys = app_->GetOrAddService<engine::InputService>();
    keys.OnKey(engine::Key::Escape, true);
    app_->Step();
    keys.OnKey(engine::Key::Escape, false);
    Settle();
  };
  UIIOStartPanel* start = UIIOStartPanel::Instance();
  escape();
  EXPECT_TRUE(Shown(start)) << "the start panel has no way back: Esc does nothing";
  struct Case {
    const char* what;
    engine::Button* opens;
    engine::Component* panel;
    bool replacesStart;
  } cases[] = {
      {"mode", start->btnMode2, UIIOModePanel::Instance(), true},
      {"role", start->btnRole, game::UIIORolePanel::Instance(), true},
      {"upgrade", start->btnUpgrade, game::UIIOUpgradePanel::Instance(), true},
      {"division", start->btnDiv, game::UIIODivPanel::Instance(), false},
      {"check-in", start->btnDayCheck, game::UIIODayCheckPanel::Instance(), false},
      {"gift", start->btnGift, game::UIIOGiftPanel::Instance(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(c.opens);
    Settle();
    ASSERT_TRUE(Shown(c.panel));
    EXPECT_EQ(Shown(start), !c.replacesStart);
    escape();
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown(start)) << "back where its button leads";
  }

  // Over another panel Esc closes only the one in front; while the wheel turns its close button
  // is hidden, and Esc does not reach the panel under it either.
  Tap(start->btnUpgrade);
  Settle();
  Tap(game::UIIOUpgradePanel::Instance()->btnUpgrade);  // no coins: the offer opens over it
  Settle();
  ASSERT_TRUE(Shown(game::UIIONoCoinPanel::Instance()));
  escape();
  EXPECT_FALSE(Shown(game::UIIONoCoinPanel::Instance()));
  EXPECT_TRUE(Shown(game::UIIOUpgradePanel::Instance()));
  escape();
  Tap(start->btnRole);
  Settle();
  auto* roles = game::UIIORolePanel::Instance();
  while (roles->CurrentChooseIndex() != 7) Tap(roles->btnRightArrow);
  Tap(roles->btnOtherBuy);  // "转盘可得": the wheel over the role panel
  Settle();
  auto* gift = game::UIIOGiftPanel::Instance();
  Tap(gift->btnADGift);  // on WeChat without its advert object the reward pays at once
  ASSERT_TRUE(gift->IsSpinning());
  escape();
  EXPECT_TRUE(Shown(gift));
  EXPECT_TRUE(Shown(roles));
}

TEST_F(StartAndModePanel, TheDivisionPanelShowsOnlyTheNeighboursThatExist) {
  struct Case {
    int points;
    bool last, next;
    const char *lastBadge, *current, *nextBadge, *name;
    float progress;
  };
  for (const Case& c : {Case{0, false, true, "", "imgDiv1", "imgDiv2", "青铜", 0.2f},
                        Case{7, true, true, "imgDiv1", "imgDiv2", "imgDiv3", "白银", 0.6f},
                        Case{23, true, false, "imgDiv4", "imgDiv5", "", "王者", 1.0f}}) {
    SCOPED_TRACE(c.points);
    IOManagerData::CurrentData().SetDivision(c.points);
    OpenMenu();
    Tap(UIIOStartPanel::Instance()->btnDiv);
    Settle();
    auto* div = game::UIIODivPanel::Instance();
    ASSERT_TRUE(Shown(div));
    EXPECT_TRUE(Shown(UIIOStartPanel::Instance())) << "opened over the start panel";
    EXPECT_EQ(Shown(div->imgDivLast), c.last);
    EXPECT_EQ(Shown(div->imgDivNext), c.next);
    if (c.last) {
      EXPECT_EQ(div->imgDivLast->sprite.path(), std::string("IOFrameUI/Div/") + c.lastBadge);
    }
    if (c.next) {
      EXPECT_EQ(div->imgDivNext->sprite.path(), std::string("IOFrameUI/Div/") + c.nextBadge);
    }
    EXPECT_EQ(div->imgDivCur->sprite.path(), std::string("IOFrameUI/Div/") + c.current);
    EXPECT_EQ(div->txtDivName->text, c.name);
    EXPECT_FLOAT_EQ(div->imgDivProgress->fillAmount(), c.progress);
    Tap(div->btnClose);
    Settle();
    EXPECT_FALSE(Shown(div));
  }
}

// The WeChat banner takes the bottom middle of the screen: on phones from 16:9 to 21:9 and on
// a 4:3 tablet, no button and no writing of any menu panel lies under it or off the screen,
// and nothing covers a button where a finger would tap it.
TEST_F(StartAndModePanel, EveryPanelLaysOutClearOfTheBannerAndOfItself) {
  IOManagerData::CurrentData().SetDivision(22);  // the top division's count shows too
  OpenMenu();
  engine::EventSystem& events = app_->GetOrAddService<engine::EventSystem>();
  const char* panels[] = {"IOStartPanel", "IOModePanel", "IORolePanel",   "IOUpgradePanel",
                          "IODivPanel",   "IOGiftPanel", "IONoCoinPanel", "IODayCheckPanel"};
  engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{2520, 1080}, std::pair{2048, 1536}}) {
    events.SetScreenSize(w, h);
    // The host simulator's banner: 720 × 110 on a 1280 × 720 layout matched by width, 5 above
    // the bottom edge.
    const float k = static_cast<float>(w) / 1280.0f;
    const engine::Rect banner{w / 2.0f - 360 * k, 5 * k, 720 * k, 110 * k};
    for (const char* name : panels) {
      for (engine::Transform* t : canvas->children()) t->gameObject()->SetActive(false);
      canvas->Find(name)->gameObject()->SetActive(true);
      Settle();
      int checked = 0;
      engine::GameObject* panel = canvas->Find(name)->gameObject();
      auto check = [&](engine::Component* widget, engine::Button* button) {
        ++checked;
        const engine::Rect r = widget->GetComponent<engine::RectTransform>()->GetScreenRect();
        SCOPED_TRACE(std::string(name) + "/" + widget->gameObject()->name() + " at " + std::to_string(w) + "x" +
                     std::to_string(h));
        EXPECT_FALSE(r.x < banner.xMax() && banner.x < r.xMax() && r.y < banner.yMax() && banner.y < r.yMax());
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= w && r.yMax() <= h) << "off the screen";
        if (button) {
          EXPECT_EQ(events.TargetAt(r.center()), button) << "something lies over it";
        }
      };
      for (auto* button : panel->GetComponentsInChildren<engine::Button>()) check(button, button);
      for (auto* text : panel->GetComponentsInChildren<engine::Text>())
        if (!text->text.empty()) check(text, nullptr);
      EXPECT_GT(checked, 3) << name << " is on screen";
    }
  }
}

}  // namespace
