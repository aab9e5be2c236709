// The 233 advert adapter: started by the boot step with the app key and the document's ids,
// its full-screen and interstitial adverts by those ids, and its play timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/platform/host233/MetaManager.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {

class Host233Test : public ::testing::Test {
 protected:
  Host233Test() : app_({{"Scenes/Other.json", R"({"objects": [{"name": "Other"}]})"}}, 1234, 0.02) {}
  void SetUp() override {
    kit_ = ScriptedHostKit::Install();
    MetaManager::rewardCallBack = nullptr;
    MetaManager::RegisterBootStep();  // the boot chain's own tests replace the steps
    cos_ = engine::GameObject::Create("COSDataManager")->AddComponent<COSDataManager>();
    cos_->wxid = "wx233key";
  }
  // The boot step with this advert-id document (none: the download failed).
  void Boot(const char* adIds) {
    if (adIds) cos_->ADIDJsonData = engine::Json::parse(adIds);
    ASSERT_TRUE(FrameInit::HostSteps().init233);
    FrameInit::HostSteps().init233();
  }

  testing_support::TestApp app_;
  ScriptedHostKit* kit_ = nullptr;
  COSDataManager* cos_ = nullptr;
};

TEST_F(Host233Test, BootStepReadsTheIdsAndStartsTheKitWithTheAppKey) {
  Boot(R"({"Reward": "101", "Screen": "102", "Inster": 103})");
  EXPECT_EQ(MetaManager::APPKEY, "wx233key");
  EXPECT_EQ(MetaManager::RewardID, 101);
  EXPECT_EQ(MetaManager::ScreenID, 102);
  EXPECT_EQ(MetaManager::InsID, 103);
  EXPECT_EQ(kit_->requests, std::vector<std::string>{"start:wx233key"});
  engine::GameObject* go = engine::GameObject::Find("MetaManager");
  ASSERT_NE(go, nullptr) << "the adapter's object is made by the boot step";
  EXPECT_EQ(go->GetComponent<MetaManager>(), MetaManager::Instance());
}

TEST_F(Host233Test, WithoutADocumentEveryAdvertIsLeftOutButTheKitStillStarts) {
  engine::LogCapture log;
  Boot(nullptr);
  EXPECT_FALSE(MetaManager::RewardID || MetaManager::ScreenID || MetaManager::InsID);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "advert id \"Inster\" of the advert-id document is missing"));
  EXPECT_EQ(kit_->requests, std::vector<std::string>{"start:wx233key"});
}

TEST_F(Host233Test, ScreenAndInterstitialAdvertsAskForTheirOwnIds) {
  struct Case {
    const char* doc;
    std::vector<std::string> asked;  // after ShowScreenVideo, then ShowInsVideo
  };
  const Case cases[] = {
      {R"({"Reward": "1", "Screen": "2", "Inster": "3"})", {"video:2", "interstitial:3"}},
      {R"({"Reward": "1", "Inster": "3"})", {"interstitial:3"}},           // no full-screen id
      {R"({"Reward": "1", "Screen": "2", "Inster": "x3"})", {"video:2"}},  // interstitial not numeric
      {R"({"Screen": 2147483648, "Inster": "-7"})", {"interstitial:-7"}},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    Boot(c.doc);
    kit_->requests.clear();
    kit_->outcomes = {AdOutcome::Shown, AdOutcome::Shown};
    MetaManager::ShowScreenVideo();
    MetaManager::ShowInsVideo();
    EXPECT_EQ(kit_->requests, c.asked) << c.doc;
  }
}

TEST_F(Host233Test, PlayTimerGrowsWithGameTimeAndOutlivesSceneLoads) {
  MetaManager::Instance();
  app_->StepFrames(50);
  EXPECT_NEAR(MetaManager::ScreenADTimer, 1.0f, 1e-4f);
  app_->scenes().LoadSceneAsync("Other");
  app_->StepFrames(50);
  ASSERT_EQ(app_->scenes().GetActiveScene()->name(), "Other");
  ASSERT_NE(engine::GameObject::Find("MetaManager"), nullptr) << "kept across scene loads";
  EXPECT_NEAR(MetaManager::ScreenADTimer, 2.0f, 1e-4f);
}

TEST_F(Host233Test, EndPanelScriptShowsAnInterstitialAtMostOnceAMinute) {
  Boot(R"({"Reward": "1", "Screen": "2", "Inster": "3"})");
  const std::string script = testing_support::ReadSourceFile("server/FrameLuaCode/233/UIEndPanel.lua.txt");
  auto visit = [&] {  // the end panel binds again at every round's end
    engine::GameObject* panel = engine::GameObject::Create("EndPanel");
    engine::GameObject* next = engine::GameObject::Create("btnNext");
    next->transform()->SetParent(panel->transform(), false);
    next->AddComponent<engine::Button>();
    auto* end = panel->AddComponent<UIEndPanel>();
    end->LuaName = "UIEndPanel";
    end->EnvName = "Host233EndPanel";
    end->BindLua({"", script});
    engine::Object::DestroyImmediate(panel);
  };
  auto interstitials = [&] { return std::count(kit_->requests.begin(), kit_->requests.end(), "interstitial:3"); };
  kit_->outcomes.assign(3, AdOutcome::Shown);
  visit();
  EXPECT_EQ(interstitials(), 0) << "not in the first minute";
  app_->StepFrames(3010);  // just over a minute
  visit();
  EXPECT_EQ(interstitials(), 1);
  app_->StepFrames(1500);
  visit();
  EXPECT_EQ(interstitials(), 1) << "half a minute later: none";
  app_->StepFrames(1510);
  visit();
  EXPECT_EQ(interstitials(), 2);
}

}  // namespace
