// The notices the quick-game hosts require: the loading overlay with the registration line,
// the privacy notice with its full text, the privacy button, and the boot chain's OPPO/VIVO
// steps; and the host folder's start panel script putting the buttons on the menu.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/boot/FrameInit.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/platform/kits/DesktopHostKit.h"
#include "game/platform/quickgame/UIPrivatePanel.h"
#include "tests/support/QuickGameTest.h"

using game::OVManager;

namespace {

using QuickGameNotices = testing_support::QuickGameTest;
using Requests = std::vector<std::string>;

// Checks the overlay as it stands in the scene, found by object name, so renaming an object in the
// template breaks this test.
TEST_F(QuickGameNotices, LoadingOverlayShowsBadgeTitleAndRegistrationWhereItBelongs) {
  game::BuildSettings settings;
  // Set returns an error text, and an empty one means the value was taken.
  ASSERT_EQ(settings.Set("RegistrationHolder", "星火游戏工作室"), "");
  // Has to come before the overlay is made, because the holder's name in the registration line
  // comes from the current settings.
  game::BuildSettings::SetCurrent(settings);
  OVManager::PushLoadingUI("wx4927arena");

  // Expected place of one overlay element under the canvas, compared exactly and without a
  // tolerance.
  struct Placed {
    const char* name;
    engine::Vector2 position;
    engine::Vector3 scale;
  };
  for (const Placed& p : {Placed{"imgYeadQue", {110, -100}, {1.2f, 1.2f, 1}}, Placed{"txtRZ", {0, -145}, {1, 1, 1}},
                          Placed{"txtTitle", {0, -60}, {1, 1, 1}}}) {
    SCOPED_TRACE(p.name);
    engine::GameObject* go = UnderCanvas(p.name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(Rect(go)->anchoredPosition(), p.position);
    EXPECT_EQ(go->transform()->localScale(), p.scale);
  }
  // The first line comes from the build setting and the second from the argument of PushLoadingUI,
  // so this one comparison covers both sources and the line break between them.
  EXPECT_EQ(UnderCanvas("txtRZ")->GetComponent<engine::Text>()->text, "著作权人：星火游戏工作室\n登记号：wx4927arena");
  // Looks for one phrase of the health notice, which leaves the rest of the wording free to
  // change.
  EXPECT_NE(UnderCanvas("txtTitle")->GetComponent<engine::Text>()->text.find("适度游戏益脑"), std::string::npos);
}

// Calls the registered steps in the order the test name gives, through FrameInit's table instead
// of through OVManager, so the registration itself is tested too.
TEST_F(QuickGameNotices, BootStepsAttachTheHostStorageShowTheOverlayReportProgressOnOppoOnlyAndInit) {
  // Put back what other boot tests may have cleared in this process.
  OVManager::RegisterBootSteps();
  // Taken by reference: these are the shared steps of the process and not a copy.
  game::HostBootSteps& steps = game::FrameInit::HostSteps();
  // Stops here if a step is not set, since the calls below need all three.
  ASSERT_TRUE(steps.pushLoadingUI && steps.setLoadingProgress && steps.initOV);

  steps.pushLoadingUI("wxT");
  EXPECT_NE(UnderCanvas("txtRZ"), nullptr);
  // Nothing but the loading step has run since the registration, so a value that arrives in the
  // kit's storage shows that this step attached it.
  prefs_->SetData("isOpenVib", 1);
  EXPECT_EQ(kit->storage.ints.at("isOpenVib"), 1) << "values now go to the host's storage";
  // Three progress values on the fixture's own host, then one more as VIVO. Four calls must leave
  // three requests, the last of them from before the switch.
  for (int p : {0, 50, 100}) steps.setLoadingProgress(p);
  frame_->PlatformType = "VIVO";
  steps.setLoadingProgress(100);
  EXPECT_EQ(kit->requests, (Requests{"progress:0", "progress:50", "progress:100"}));

  kit->requests.clear();
  // Must give the same four requests as a direct OVManager::Init() with the full set of ids.
  steps.initOV();
  EXPECT_EQ(kit->requests, (Requests{"start:", "create:video:r", "create:box:x", "create:custom:c"}));
}

// Answers the notice twice, once with the box left empty and once ticked, and checks what is
// stored each time.
TEST_F(QuickGameNotices, PrivacyNoticeGreetsByNameAndAgreeingKeepsTheToggle) {
  struct Case {
    // The state of the toggle when the player agrees, and the integer that must then be in
    // storage.
    bool ticked;
    int stored;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.ticked ? "ticked" : "not ticked");
    engine::GameObject* notice = OVManager::CreatePirvatePanel();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->transform()->parent()->gameObject()->name(), "Canvas");
    // Anchors from (0,0) to (1,1) with a zero size difference make the notice as large as its
    // canvas at any resolution; the zero position keeps it from being shifted.
    EXPECT_EQ(Rect(notice)->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(Rect(notice)->anchorMax(), (engine::Vector2{1, 1}));
    EXPECT_EQ(Rect(notice)->sizeDelta(), (engine::Vector2{0, 0}));
    EXPECT_EQ(Rect(notice)->anchoredPosition(), (engine::Vector2{0, 0}));
    auto* panel = notice->GetComponent<game::UIPrivatePanel>();
    ASSERT_NE(panel, nullptr);
    // The game's name stands twice in this line and once in the next, so filling in just the first
    // place would be noticed.
    EXPECT_EQ(panel->txtTitle1->text, "欢迎使用乱斗竞技场！乱斗竞技场非常重视您的隐私和个人信息保护。");
    EXPECT_EQ(panel->txtTitle2->text, "您同意并接受全部条款后方可使用乱斗竞技场");
    EXPECT_FALSE(panel->togQue->isOn()) << "not ticked until the player ticks it";
    if (c.ticked) {
      // The toggle starts off, so one click turns it on. The first round skips this and must end
      // with 0.
      EXPECT_TRUE(panel->togQue->Click());
    }
    ASSERT_TRUE(panel->btnAgree->Click());
    // at() throws when the key is absent, so an unticked answer has to be written as 0 and may not
    // simply be left out.
    EXPECT_EQ(storage->ints.at("isNoMorePrivateQue"), c.stored);
    // The destruction is deferred: right after the click the object still exists and is merely
    // marked.
    EXPECT_TRUE(notice->IsDestroyPending());
    // Lets the marked notice go before the next round creates another one of the same name.
    app_->Step();
  }
  // Covers both rounds, because the list is not emptied between them.
  EXPECT_TRUE(kit->requests.empty()) << "agreeing does not exit";
}

// Follows the other way through the notice: open the full text, close it, then refuse.
TEST_F(QuickGameNotices, DisagreeingExitsAndTheFullTextOpensAndCloses) {
  engine::GameObject* notice = OVManager::CreatePirvatePanel();
  auto* panel = notice->GetComponent<game::UIPrivatePanel>();
  ASSERT_TRUE(panel->btnOpenPrivateText->Click());
  // The full text is a separate panel under the canvas and not part of the notice, which is why
  // the two can be closed independently.
  engine::GameObject* text = UnderCanvas("PrivateTextPanel");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Rect(text)->anchorMax(), (engine::Vector2{1, 1}));
  EXPECT_EQ(Rect(text)->sizeDelta(), (engine::Vector2{0, 0}));
  // The path is relative to the panel and follows the template's hierarchy, so moving the text
  // object means changing it here.
  auto* body = text->transform()->Find("imgBG/txtPrivateText1")->gameObject()->GetComponent<engine::Text>();
  EXPECT_NE(body->text.find("一、我们处理的信息"), std::string::npos);
  ASSERT_TRUE(text->GetComponent<game::UIPrivateTextPanel>()->btnClosePrivateText->Click());
  EXPECT_TRUE(text->IsDestroyPending());
  EXPECT_FALSE(notice->IsDestroyPending()) << "the notice stays until answered";
  // Reading and closing the full text is no answer, so nothing may be in storage yet.
  EXPECT_TRUE(storage->ints.empty());

  ASSERT_TRUE(panel->btnDisAgree->Click());
  // The exit request must be the sole entry: opening and closing the text asks nothing of the
  // host.
  EXPECT_EQ(kit->requests, Requests{"exit"});
  // A refusal leaves the key unset, which keeps it distinct from the 0 stored by agreeing with the
  // box empty.
  EXPECT_FALSE(storage->ints.count("isNoMorePrivateQue"));
}

// The button is created on its own, and the notice must appear on the click and not before.
TEST_F(QuickGameNotices, PrivacyButtonSitsBottomLeftAndBringsTheNoticeBack) {
  engine::GameObject* button = OVManager::CreateBtnPrivate();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Rect(button)->anchoredPosition(), (engine::Vector2{100, 30}));
  EXPECT_EQ(button->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  // Shows that making the button does not open the notice; otherwise the check after the click
  // would prove nothing.
  EXPECT_EQ(UnderCanvas("PrivatePanel"), nullptr);
  ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
  EXPECT_NE(UnderCanvas("PrivatePanel"), nullptr);
}

// Two failures with the same result, a null pointer and a log entry, but at different levels: an
// error for a bad template and a warning for a missing canvas.
TEST_F(QuickGameNotices, ABrokenTemplateOrNoCanvasMakesNothingAndThatIsSaid) {
  // Gives the app a template under the button's asset path whose component type does not exist, so
  // building the object has to fail partway.
  app_.AddAsset("OVPrefabs/btnPrivate.json", R"({"name": "btnPrivate", "components": [{"type": "NoSuchWidget"}]})");
  engine::LogCapture log;
  EXPECT_EQ(OVManager::CreateBtnPrivate(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OVManager: \"OVPrefabs/btnPrivate\" cannot be made: "));
  EXPECT_TRUE(log.Contains("btnPrivate.json"));
  // A failed build must not leave a half-made object under the canvas.
  EXPECT_EQ(UnderCanvas("btnPrivate"), nullptr);

  // The immediate form is needed: with a deferred destroy the canvas could still be found in the
  // next statement.
  engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
  EXPECT_EQ(OVManager::CreateBtnVib(), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "OVManager: there is no \"Canvas\" to put \"OVPrefabs/btnVib\" under"));
}

// Runs the menu script from the source tree against a small hand-made panel, then binds it again
// for each return to the menu.
TEST_F(QuickGameNotices, StartPanelScriptPutsTheButtonsOnTheMenuAndStartStillGoesToMatching) {
  // Creates the box portal, which the script's later visits show; without it those visits would
  // have nothing to show.
  OVManager::Init();
  engine::GameObject* startPanel = engine::GameObject::Create("StartPanel");
  startPanel->transform()->SetParent(engine::GameObject::Find("Canvas")->transform(), false);
  engine::GameObject* btnStart = engine::GameObject::Create("btnStart");
  // Passing false keeps the child's local values instead of recomputing them to preserve its place
  // in the world.
  btnStart->transform()->SetParent(startPanel->transform(), false);
  auto* start = btnStart->AddComponent<engine::Button>();
  auto* panel = startPanel->AddComponent<game::UIStartPanel>();
  panel->LuaName = "UIStartPanelOVTest";
  // A first visit of the menu in this process.
  game::LuaBehaviourHttp::scenvs().erase(panel->LuaName);
  // Both tables are keyed by the script name and outlive a panel. An entry left by an earlier run
  // could carry on an old visit count and shift the pattern checked below.
  game::LuaBehaviourHttp::luascs().erase(panel->LuaName);
  const std::string script = testing_support::ReadSourceFile("server/FrameLuaCode/OV/UIStartPanel.lua.txt");

  // Init's start-up requests go, so that the list holds what the script itself causes.
  kit->requests.clear();
  panel->BindLua({"", script});
  EXPECT_NE(UnderCanvas("btnPrivate"), nullptr);
  EXPECT_NE(UnderCanvas("btnVib"), nullptr);
  // The first visit brings the banner alone, with neither box portal nor shortcut.
  EXPECT_EQ(kit->requests, (Requests{"create:banner:b", "show:banner:b"}));

  engine::LogCapture log;
  kit->requests.clear();
  ASSERT_TRUE(start->Click());
  EXPECT_EQ(kit->requests, Requests{"destroy:banner:b"}) << "the banner leaves with the menu";
  EXPECT_TRUE(log.Contains("GameSceneManager.LoadScene(\"Match\")"));

  // Back on the menu: every second return opens the box portal, the third offers the shortcut.
  const Requests extraByVisit[] = {{}, {"show:box:x"}, {"shortcut:添加到桌面吧！"}, {"show:box:x"}};
  // The script's visit count has to outlast each BindLua. Return 1 adds nothing, 2 the box portal,
  // 3 the shortcut and 4 the box portal again.
  for (const Requests& extra : extraByVisit) {
    kit->requests.clear();
    panel->BindLua({"", script});
    // The old banner is replaced on each later return, because nobody pressed start in between and
    // it is still up. The second return thus gives destroy, create, show and then "show:box:x".
    Requests expected{"destroy:banner:b", "create:banner:b", "show:banner:b"};
    // The loop variable is a reference, so its address tells whether this is the first element of
    // the array.
    if (&extra == &extraByVisit[0]) expected.erase(expected.begin());  // hidden when leaving for the match
    expected.insert(expected.end(), extra.begin(), extra.end());
    EXPECT_EQ(kit->requests, expected);
  }
}

// Damages the stored switch through a second database connection, then checks that the menu script
// runs to its end in spite of it.
TEST_F(QuickGameNotices, AVibrationSwitchStoredAsNoIntegerReadsAsUnsetAndTheMenuStillLeadsOn) {
  // The desktop host keeps its storage in the game's store, where a hand edit can put text
  // in the switch's integer.
  game::SetHostKit(std::make_unique<game::DesktopHostKit>(-1));
  // Must follow the change of host, so that the game's values are read from the desktop host's
  // storage.
  OVManager::AttachHostStorage();
  // Creates the row first. An UPDATE that matches no row still returns SQLITE_OK, so without this
  // the test would go on with an undamaged store.
  store().SetInt("QuickGameHost/isOpenVib", 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store().file().c_str(), &db), SQLITE_OK);
  // SQLite lets an ordinary integer column hold text it cannot convert, so 'on' is stored as it
  // stands.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET int_value = 'on' WHERE key = 'QuickGameHost/isOpenVib'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Ends the second connection before the game reads the value, so that it holds nothing open on
  // the file.
  sqlite3_close(db);
  OVManager::Init();
  engine::GameObject* startPanel = engine::GameObject::Create("StartPanel");
  startPanel->transform()->SetParent(engine::GameObject::Find("Canvas")->transform(), false);
  engine::GameObject* btnStart = engine::GameObject::Create("btnStart");
  btnStart->transform()->SetParent(startPanel->transform(), false);
  auto* start = btnStart->AddComponent<engine::Button>();
  auto* panel = startPanel->AddComponent<game::UIStartPanel>();
  panel->LuaName = "UIStartPanelOVVibTest";
  engine::LogCapture log;
  // The bind is where the script reads the switch, which is why the capture starts just before it.
  panel->BindLua({"", testing_support::ReadSourceFile("server/FrameLuaCode/OV/UIStartPanel.lua.txt")});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"isOpenVib\" is not an integer; read as unset"));
  // The bad value may cause a warning but no script error, since an error would leave the rest of
  // the script undone.
  EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
  ASSERT_NE(UnderCanvas("btnVib"), nullptr);
  EXPECT_EQ(UnderCanvas("btnVib")->GetComponent<engine::Image>()->color, engine::Color::white()) << "shown as on";
  EXPECT_EQ(prefs_->GetData("isOpenVib"), 1) << "the unset switch was written as on";
  // The click proves that the script got as far as attaching its listener after it had dealt with
  // the switch.
  ASSERT_TRUE(start->Click());
  EXPECT_TRUE(log.Contains("GameSceneManager.LoadScene(\"Match\")")) << "the start button listens";
}

// The end panel's script acts twice: it shows the custom advert when it is bound and loads the
// menu scene on the next button.
TEST_F(QuickGameNotices, EndPanelScriptShowsTheCustomAdvertAndNextGoesBackToTheMenu) {
  OVManager::Init();
  engine::GameObject* endPanel = engine::GameObject::Create("EndPanel");
  engine::GameObject* btnNext = engine::GameObject::Create("btnNext");
  btnNext->transform()->SetParent(endPanel->transform(), false);
  auto* next = btnNext->AddComponent<engine::Button>();
  auto* panel = endPanel->AddComponent<game::UIEndPanel>();
  panel->LuaName = "UIEndPanelOVTest";
  // Init has created the custom advert by now; emptying the list leaves the show request as the
  // one entry expected.
  kit->requests.clear();
  panel->BindLua({"", testing_support::ReadSourceFile("server/FrameLuaCode/OV/UIEndPanel.lua.txt")});
  EXPECT_EQ(kit->requests, Requests{"show:custom:c"});
  engine::LogCapture log;
  ASSERT_TRUE(next->Click());
  EXPECT_TRUE(log.Contains("GameSceneManager.LoadScene(\"Start\")"));
}

}  // namespace
