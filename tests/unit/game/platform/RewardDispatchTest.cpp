// Reward adverts per host, with the scripted host kit choosing each video's outcome.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/boot/BuildSettings.h"
#include "game/platform/ADManager.h"
#include "game/platform/host233/MetaManager.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "game/platform/wechat/WXManager.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {

// Records which requests were paid and in what order. The later QuickGameServicesTest uses the
// same class under another name.
class RewardDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { kit = ScriptedHostKit::Install(); }
  // Changes the host in the middle of a test. Leaving out the version gives -1, which opens the
  // quick-game gates.
  void Host(const std::string& name, int version = -1) {
    BuildSettings s;
    ASSERT_EQ(s.Set("PlatformType", name), "");
    BuildSettings::SetCurrent(s);
    kit->version = version;
  }
  // Asks for a reward that counts into `paid` under `tag`.
  void Ask(int tag) {
    // The tag tells which request a payment belongs to, which a plain counter could not show when
    // one request replaces another.
    ADManager::ShowReward([this, tag] { paid.push_back(tag); });
  }

  testing_support::TestApp app;
  ScriptedHostKit* kit = nullptr;
  std::vector<int> paid;
};

// Follows one manager through several hosts in a row. State carries over on purpose: the reward
// left waiting by request 4 is still there when 5 and 6 are made.
TEST_F(RewardDispatchTest, QuickGamesPayOnlyForAWatchedVideoAndGateOnVersion) {
  OVManager::Init(engine::Json::parse(R"({"Reward": "r1", "Banner": "b", "Box": "x", "Custom": "c"})"));
  kit->requests.clear();
  Host("OPPO", 1050);
  Ask(1);
  EXPECT_TRUE(kit->requests.empty()) << "below 1051 nothing happens at all";
  // A refused request must not store its callback either, or a later video would pay for it.
  EXPECT_FALSE(OVManager::rewardCallBack);

  Host("OPPO", 1051);
  // One outcome for each of the next two requests: 2 is closed early and pays nothing, 3 is
  // watched and pays.
  kit->outcomes = {AdOutcome::ClosedEarly, AdOutcome::Finished};
  Ask(2);
  EXPECT_TRUE(paid.empty()) << "a close without isEnded pays nothing";
  Ask(3);
  EXPECT_EQ(paid, std::vector<int>{3});

  Host("VIVO", 1041);
  kit->outcomes = {AdOutcome::Failed};
  Ask(4);
  // Makes sure that stepping back three entries from the end stays inside the list.
  ASSERT_GE(kit->requests.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(kit->requests.end() - 3, kit->requests.end()),
            (std::vector<std::string>{"notice", "destroy:video:r1", "create:video:r1"}))
      << "a failed show brings the not-ready notice and a new video";
  ASSERT_TRUE(OVManager::rewardCallBack) << "and the reward stays pending";

  Host("VIVO", -1);  // no version reported yet: every gate passes
  // No outcomes are left, so both videos stay open. There is one place for a callback: 5 replaces
  // the waiting 4, and 6 replaces 5.
  Ask(5);
  Ask(6);
  ASSERT_EQ(kit->pending.size(), 2u);
  // Finishing the video of request 5 pays 6, the callback held at that moment, and empties the
  // place. The second finish therefore finds nothing to pay.
  ScriptedHostKit::Play(kit->pending[0], AdOutcome::Finished);
  EXPECT_EQ(paid, (std::vector<int>{3, 6})) << "two requests in a row pay only the second";
  ScriptedHostKit::Play(kit->pending[1], AdOutcome::Finished);
  EXPECT_EQ(paid, (std::vector<int>{3, 6}));
}

// On this host the payment belongs to the start of the video, so the outcome Shown is enough and
// no finish is needed.
TEST_F(RewardDispatchTest, Host233PaysWhenTheVideoStarts) {
  MetaManager::Init("app", engine::Json::parse(R"({"Reward": "1001", "Screen": 7, "Inster": "3"})"));
  Host("233");
  kit->outcomes = {AdOutcome::Shown};
  Ask(1);
  EXPECT_EQ(paid, std::vector<int>{1});
  EXPECT_EQ(kit->requests.back(), "video:1001");
  // Both videos stay open, and request 3 has taken the place of 2. Closing the first one early
  // still pays, because it has started, and the payment goes to 3.
  Ask(2);
  Ask(3);
  ScriptedHostKit::Play(kit->pending[0], AdOutcome::ClosedEarly);
  EXPECT_EQ(paid, (std::vector<int>{1, 3}));
}

// Covers both adverts managers. A bad id is logged, and a request that needs it then does nothing
// and pays nothing.
TEST_F(RewardDispatchTest, BadAdvertIdsAreReportedAndLeftOut) {
  engine::LogCapture log;
  // "12a" begins with digits but is not a whole number, "Screen" is absent, and "Inster" is a
  // plain number, which is accepted like text.
  MetaManager::Init("app", engine::Json::parse(R"({"Reward": "12a", "Inster": 2})"));
  EXPECT_FALSE(MetaManager::RewardID);
  EXPECT_FALSE(MetaManager::ScreenID);
  EXPECT_EQ(MetaManager::InsID, 2);
  EXPECT_TRUE(log.Contains("advert id \"Reward\" of the advert-id document is not a 32-bit integer (\"12a\")"));
  EXPECT_TRUE(log.Contains("advert id \"Screen\" of the advert-id document is missing"));
  Host("233");
  Ask(1);
  EXPECT_TRUE(kit->requests.empty());
  EXPECT_TRUE(paid.empty());

  OVManager::Init(engine::Json::parse(R"({"Banner": "b", "Box": "x", "Custom": "c"})"));
  EXPECT_TRUE(log.Contains("OVManager: the advert-id document has no \"Reward\""));
  kit->requests.clear();
  // No version is given, so the gate is open and the missing id alone stops the request.
  Host("OPPO");
  Ask(2);
  EXPECT_TRUE(kit->requests.empty());
}

// Here the script decides about the payment: it reports a close or a finish to the WXManager, and
// the native side pays on the finish.
TEST_F(RewardDispatchTest, WechatPaysAtOnceWithoutManagerElseOnTheScriptsReport) {
  Host("Wechat");
  Ask(1);
  EXPECT_EQ(paid, std::vector<int>{1}) << "no \"WXManager\" object: paid at once";

  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/server/FrameLuaCode/Horizontal/WXADRewar.lua.txt");
  std::stringstream text;
  text << in.rdbuf();
  // Answers every script request with nothing, so the component runs the text bound by hand below
  // and no other.
  LuaBehaviourHttp::SetScriptSource([](const std::string&) { return std::optional<std::string>(); });
  auto* manager = engine::GameObject::Create("WXManager")->AddComponent<WXManager>();
  auto* video = manager->gameObject()->AddComponent<WXADRewar>();
  video->LuaName = "WXADRewar";
  video->BindLua({"", text.str()});
  // Links the video component to the manager, which the requests below go through.
  manager->WXADReward.Reset(video);

  engine::LogCapture log;
  // Request 2 is closed early and 3 is watched, so the paid list grows from 1 to 1, 3.
  kit->outcomes = {AdOutcome::ClosedEarly, AdOutcome::Finished};
  Ask(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnCloseVideo"));
  Ask(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnRewardFinished"));
  EXPECT_EQ(paid, (std::vector<int>{1, 3}));
  // A late close report comes after the reward has been settled, so it may neither pay again nor
  // take anything back.
  manager->OnCloseVideo();
  EXPECT_EQ(paid, (std::vector<int>{1, 3})) << "a close after the finish does nothing";
}

}  // namespace

namespace {

using QuickGameServicesTest = RewardDispatchTest;

// The first argument names the suite in the test report, while the fixture behind it is
// RewardDispatchTest. The three calls cover a version too low, a shortcut not yet installed and
// one already there.
TEST_F(QuickGameServicesTest, ShortcutIsOfferedOnceAndGatedOnVersion) {
  engine::LogCapture log;
  Host("VIVO", 1040);
  OVManager::InstallShortCut();
  EXPECT_TRUE(kit->requests.empty()) << "VIVO 1040 is below the shortcut's 1041";
  Host("OPPO", 1040);
  OVManager::InstallShortCut();
  EXPECT_EQ(kit->requests, std::vector<std::string>{"shortcut:添加到桌面吧！"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "onHasShortcutInstalledFalse"));
  // The kit now reports the shortcut as installed. The list is not emptied, so a count that stays
  // at 1 shows that no second offer was made.
  kit->shortcutInstalled = true;
  OVManager::InstallShortCut();
  EXPECT_EQ(kit->requests.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "onHasShortcutInstalledTrue"));
}

}  // namespace
