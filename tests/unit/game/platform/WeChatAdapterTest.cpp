// The WeChat adapter: start-up and binding order, show/hide events, the forwarding contract
// with the scripts, vibration by host, and the bundled WeChat scripts over the host kits.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/platform/HostEvents.h"
#include "engine/ui/Button.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/LuaTimerTicker.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/kits/DesktopHostKit.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/wechat/WXManager.h"
#include "tests/support/GameDataTest.h"

using namespace game;

namespace {

// The "WXManager" object exactly as the boot scene declares it, as a scene of its own.
std::string WechatObjectScene() {
  engine::Json boot = engine::Json::parse(testing_support::ReadSourceFile("assets/Scenes/Boot.json"));
  engine::Json scene = {{"objects", engine::Json::array()}};
  for (const engine::Json& object : boot["objects"])
    if (object["name"] == "WXManager") scene["objects"].push_back(object);
  return scene.dump();
}

std::string WechatScript(const std::string& name) {
  return testing_support::ReadSourceFile("server/FrameLuaCode/Horizontal/" + name + ".lua.txt");
}

// A script that appends "<who> <function> <type>:<value>..." to the global list `calls` for
// each call of the named functions, and "<who> loaded" when it binds.
std::string Recorder(const std::string& who, const std::vector<std::string>& functions) {
  std::string s = "local who = " + who + R"(
local function record(name, ...)
  local line = who .. " " .. name
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    line = line .. " " .. type(v) .. ":" .. tostring(v)
  end
  _G.calls[#_G.calls + 1] = line
end
function loaded() record("loaded") end
)";
  for (const std::string& f : functions) s += "function " + f + "(...) record(\"" + f + "\", ...) end\n";
  return s;
}

const std::vector<std::string> kBannerFunctions = {"initAd",
                                                   "showBanner",
                                                   "hideBanner",
                                                   "showHideBanner",
                                                   "showHideBannerShow",
                                                   "showHideBannerHide",
                                                   "clearShowHideBanner"};
const std::vector<std::string> kCustomFunctions = {"initCustomAd",     "showGrid",         "hideGrid",
                                                   "showHideGrid",     "showHideGridShow", "showHideGridHide",
                                                   "clearShowHideGrid"};

class WeChatAdapter : public testing_support::GameDataTest {
 protected:
  WeChatAdapter() {
    app_.AddAsset("Scenes/WX.json", WechatObjectScene());
    app_->scenes().LoadSceneNow("WX");
    manager = WXManager::Instance();
    kit = ScriptedHostKit::Install();
    LuaBehaviourHttp::SetScriptSource([this](const std::string& name) -> std::optional<std::string> {
      auto it = scripts.find(name);
      if (it == scripts.end()) return std::nullopt;
      return it->second;
    });
    LuaBehaviourHttp::luaEnv().DoString("calls = {}");
  }
  void RecordingScripts() {
    scripts["WXManager"] = Recorder("'WXManager'", {"OnShow", "OnHide", "CanTouch"});
    scripts["WXADBanner"] = Recorder("'WXADBanner'", kBannerFunctions);
    scripts["WXADCus"] = Recorder("'WXADCus' .. self.adtype", kCustomFunctions);
    scripts["WXADRewar"] = Recorder("'WXADRewar'", {"initAd", "showVideoAd"});
    scripts["WXADIns"] = Recorder("'WXADIns'", {"initAd", "showInterAd"});
  }
  void BundledScripts() {
    for (const char* name : {"LuaTimerTicker", "WXManager", "WXADBanner", "WXADCus", "WXADRewar", "WXADIns"})
      scripts[name] = WechatScript(name);
    cos_->ADIDJsonData = engine::Json::parse(testing_support::ReadSourceFile("server/AD_ID/wx4927arena.json"));
  }
  // Takes the calls the scripts recorded so far.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    engine::LuaTable calls = *LuaBehaviourHttp::luaEnv().Globals().Get<engine::LuaTable>("calls");
    for (long long i = 1; i <= calls.Length(); ++i) out.push_back(*calls.Get<std::string>(i));
    LuaBehaviourHttp::luaEnv().DoString("calls = {}");
    return out;
  }
  std::vector<std::string> Requests() {
    std::vector<std::string> out = std::move(kit->requests);
    kit->requests.clear();
    return out;
  }
  engine::HostEvents& host() { return app_->GetOrAddService<engine::HostEvents>(); }
  void Host(const std::string& name) { frame_->PlatformType = name; }

  std::map<std::string, std::string> scripts;
  WXManager* manager = nullptr;
  ScriptedHostKit* kit = nullptr;
};

TEST_F(WeChatAdapter, InitWXBindsInOrderLogsAndThenCompletes) {
  RecordingScripts();
  ASSERT_NE(manager, nullptr) << "the boot scene's object carries the manager";
  engine::LogCapture log;
  std::vector<std::string> linesAtFinish;
  kit->startCode = 0;
  manager->InitWX([&] { linesAtFinish = log.Messages(engine::LogLevel::Info); });

  const std::vector<std::string> expectedLines = {
      "WXManager: InitFinished 0", "WXADBanner Inited",  "WXADCusAll Inited", "WXADCusSingle Inited",
      "WXADCusDuiLian Inited",     "WXADCusGame Inited", "WXADRewar Inited",  "WXADIns Inited"};
  EXPECT_EQ(linesAtFinish, expectedLines) << "the completion runs last";
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "WXManager loaded", "WXADBanner loaded", "WXADBanner initAd string:", "WXADCusAll loaded",
                         "WXADCusAll initCustomAd string:All", "WXADCusSingle loaded",
                         "WXADCusSingle initCustomAd string:Single", "WXADCusDuiLian loaded",
                         "WXADCusDuiLian initCustomAd string:DuiLian", "WXADCusGame loaded",
                         "WXADCusGame initCustomAd string:Game", "WXADRewar loaded",
                         "WXADRewar initAd string:", "WXADIns loaded", "WXADIns initAd string:"}));
  EXPECT_EQ(Requests(), std::vector<std::string>{"start:"}) << "no overlay without ShowDEBUG";
  EXPECT_EQ(manager->gameObject()->scene(), app_->world().dontDestroyOnLoadScene()) << "kept across scene loads";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "DontDestroyOnLoad")) << "the placements keep the whole tree";
}

TEST_F(WeChatAdapter, ShowDEBUGOpensThePerformanceOverlay) {
  RecordingScripts();
  engine::LogCapture log;
  manager->ShowDEBUG = true;
  kit->startCode = 3;
  bool finished = false;
  manager->InitWX([&] { finished = true; });
  EXPECT_EQ(Requests(), (std::vector<std::string>{"start:", "perf-overlay"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WXManager: InitFinished 3"));
  EXPECT_TRUE(finished);
}

TEST_F(WeChatAdapter, RepeatedShowsReachTheScriptOnce) {
  RecordingScripts();
  manager->InitWX({});
  Calls();
  host().RaiseShow();
  host().RaiseShow();
  EXPECT_EQ(Calls(), std::vector<std::string>{"WXManager OnShow string:"});
  host().RaiseHide();
  host().RaiseShow();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"WXManager OnHide string:", "WXManager OnShow string:"}));
  EXPECT_TRUE(manager->isOnHideShow);
}

TEST_F(WeChatAdapter, OperationsForwardToTheirScriptFunctions) {
  RecordingScripts();
  manager->InitWX({});
  Calls();
  WXADCus& single = *manager->WXCusSingle;
  struct Case {
    std::function<void()> operation;
    std::string call;
  };
  const std::vector<Case> cases = {
      {[&] { manager->WXADBanner->initAD(); }, "WXADBanner initAd string:"},
      {[&] { manager->WXADBanner->showBanner(); }, "WXADBanner showBanner string:"},
      {[&] { manager->WXADBanner->hideBanner(); }, "WXADBanner hideBanner string:"},
      {[&] { manager->WXADBanner->showHide(); }, "WXADBanner showHideBanner string:"},
      {[&] { manager->WXADBanner->showHideShow(); }, "WXADBanner showHideBannerShow string:"},
      {[&] { manager->WXADBanner->showHideHide(); }, "WXADBanner showHideBannerHide string:"},
      {[&] { manager->WXADBanner->clearShowHide(); }, "WXADBanner clearShowHideBanner string:"},
      {[&] { single.initCustomAd(); }, "WXADCusSingle initCustomAd string:Single"},
      {[&] { single.showGrid(true, "StartPanel"); }, "WXADCusSingle showGrid boolean:true string:StartPanel"},
      {[&] { manager->WXCusGame->showGrid(false, ""); }, "WXADCusGame showGrid boolean:false string:"},
      {[&] { single.hideGrid(); }, "WXADCusSingle hideGrid string:"},
      {[&] { single.showHide(); }, "WXADCusSingle showHideGrid string:"},
      {[&] { single.showHideShow(); }, "WXADCusSingle showHideGridShow string:"},
      {[&] { single.showHideHide(); }, "WXADCusSingle showHideGridHide string:"},
      {[&] { single.clearShowHide(); }, "WXADCusSingle clearShowHideGrid string:"},
      {[&] { manager->WXADIns->initAD(); }, "WXADIns initAd string:"},
      {[&] { manager->WXADIns->showInterAd(); }, "WXADIns showInterAd string:"},
      {[&] { manager->WXADReward->initAD(); }, "WXADRewar initAd string:"},
      {[&] { WXManager::ShowReward([] {}); }, "WXADRewar showVideoAd string:"},
      {[&] { manager->OnHide("ignored"); }, "WXManager OnHide string:"},
      {[&] { manager->OnShow("ignored"); }, "WXManager OnShow string:"},
      {[&] { manager->CanTouch(); }, "WXManager CanTouch string:"},
  };
  for (const Case& c : cases) {
    c.operation();
    EXPECT_EQ(Calls(), std::vector<std::string>{c.call});
  }

  // The same operations as the scripts reach them.
  LuaBehaviourHttp::luaEnv().DoString(R"(
    local m = WXManager.Instance()
    m.WXCusDuiLian:showGrid(true, "EndPanel")
    m.WXADBanner:showHideShow()
    m.WXADIns:showInterAd()
    m.WXADReward:showvidesAd()
  )");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"WXADCusDuiLian showGrid boolean:true string:EndPanel",
                                               "WXADBanner showHideBannerShow string:", "WXADIns showInterAd string:",
                                               "WXADRewar showVideoAd string:"}));
}

TEST_F(WeChatAdapter, CanTouchTakesTheScriptsAnswerAndMissingFunctionsAreWarnings) {
  scripts["WXManager"] = "local n = 0\nfunction CanTouch(_) n = n + 1 return n == 1 end";
  scripts["WXADBanner"] = "function initAd(_) end";
  engine::LogCapture log;
  manager->InitWX({});
  EXPECT_EQ(*LuaBehaviourHttp::luaEnv().DoString("return WXManager.Instance():CanTouch()").values[0].AsBoolean(), true);
  EXPECT_FALSE(manager->CanTouch());

  manager->WXADBanner->showBanner();
  manager->OnShow("");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"WXADBanner\" defines no function \"showBanner\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"WXManager\" defines no function \"OnShow\""));
  EXPECT_TRUE(manager->isOnHideShow) << "the event is still taken";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the script \"WXADCus\" is not among the loaded scripts"));
  manager->WXCusAll->showGrid(true, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"WXADCusAll\" defines no function \"showGrid\""))
      << "an unbound placement warns too";
}

TEST_F(WeChatAdapter, AReportAfterTheFirstDoesNothing) {
  BundledScripts();
  manager->InitWX({});
  int paid = 0;
  kit->outcomes = {AdOutcome::Finished};
  WXManager::ShowReward([&] { ++paid; });
  EXPECT_EQ(paid, 1);
  WXADRewar::OnCloseVideo();
  WXADRewar::OnRewardFinished();
  EXPECT_EQ(paid, 1) << "the reward was cleared by the first report";

  kit->outcomes = {AdOutcome::Failed};
  WXManager::ShowReward([&] { ++paid; });
  EXPECT_FALSE(manager->rewardCallBack) << "a video that cannot be shown counts as closed";
  WXADRewar::OnRewardFinished();
  EXPECT_EQ(paid, 1);
}

TEST_F(WeChatAdapter, VibrationByHost) {
  prefs_->SetQuickGameStorage(std::make_shared<FakeQuickGameStorage>());
  struct Case {
    std::string host;
    bool withManager;
    int isOpenVib;
    std::vector<std::string> requests;  // of VirbShort, then VirbLong
  };
  const std::vector<Case> cases = {
      {"Wechat", true, 0, {"vibrate:short", "vibrate:long"}},  // the stored switch is not consulted
      {"Wechat", true, 1, {"vibrate:short", "vibrate:long"}},
      {"Wechat", false, 1, {}},
      {"OPPO", false, 1, {"vibrate:short", "vibrate:short"}},
      {"VIVO", true, 0, {}},
      {"QQ", true, 1, {}},
      {"233", true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + (c.withManager ? " with" : " without") + " the manager, isOpenVib " +
                 std::to_string(c.isOpenVib));
    Host(c.host);
    prefs_->SetData("isOpenVib", c.isOpenVib);
    if (!c.withManager && WXManager::Instance()) {
      engine::Object::DestroyImmediate(manager->gameObject());
      manager = nullptr;
    }
    WXManager::VirbShort();
    LuaBehaviourHttp::luaEnv().DoString("WXManager.VirbLong()");
    EXPECT_EQ(Requests(), c.requests);
  }
}

TEST_F(WeChatAdapter, KitOperationsAsTheScriptsCallThem) {
  cos_->wxid = "wx4927arena";
  engine::LogCapture log;
  kit->outcomes = {AdOutcome::Failed};
  engine::LuaResults r = LuaBehaviourHttp::luaEnv().DoString(R"(
    WXKit.VibrateShort()
    WXKit.VibrateLong()
    local failure = nil
    WXKit.ShowInterstitial("ins-1", { onError = function(e) failure = e end })
    return WXKit.AppId(), WXKit.CreateAd("box", "x", {}), failure
  )");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Requests(), (std::vector<std::string>{"vibrate:short", "vibrate:long", "interstitial:ins-1"}));
  ASSERT_EQ(r.values.size(), 3u);
  EXPECT_EQ(*r.values[0].AsString(), "wx4927arena");
  EXPECT_EQ(*r.values[1].AsInteger(), 0) << "an unknown kind makes no advert";
  EXPECT_EQ(*r.values[2].AsString(), "no fill");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WXKit.CreateAd: unknown advert kind \"box\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "WXKit: the interstitial could not be shown: no fill"));
}

TEST_F(WeChatAdapter, BootStepGoesOnWithoutTheObject) {
  RecordingScripts();
  bool done = false;
  WXManager::StartFromBoot([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(Requests(), std::vector<std::string>{"start:"});

  engine::Object::DestroyImmediate(manager->gameObject());
  engine::LogCapture log;
  done = false;
  WXManager::StartFromBoot([&] { done = true; });
  EXPECT_TRUE(done) << "the start still reaches the menu";
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WXManager: the scene has no \"WXManager\" object"));
}

TEST_F(WeChatAdapter, BundledScriptsPlaceTheAdvertsThroughTheKit) {
  BundledScripts();
  manager->InitWX({});
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            "start:",
                            "create:banner:adunit-4927a0banner01",
                            "show:banner:adunit-4927a0banner01",
                            "create:custom:adunit-4927a0grid0001",
                            "create:custom:adunit-4927a0custom01",
                            "create:custom:adunit-4927a0custom01",
                            "create:custom:adunit-4927a0custom01",
                            "create:video:adunit-4927a0reward01",
                        }));

  host().RaiseHide();
  host().RaiseShow();
  EXPECT_TRUE(Requests().empty()) << "the host keeps its adverts while the game is away";
  EXPECT_TRUE(manager->CanTouch());
  host().RaiseHide();
  EXPECT_FALSE(manager->CanTouch()) << "no advert touches while the game is away";
  Requests();

  manager->WXCusAll->showGrid(true, "StartPanel");
  manager->WXCusAll->showGrid(true, "StartPanel");
  manager->WXCusAll->hideGrid();
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{"show:custom:adunit-4927a0grid0001", "destroy:custom:adunit-4927a0grid0001"}))
      << "a shown placement is not shown twice";

  manager->WXADIns->showInterAd();
  manager->WXADIns->showInterAd();
  EXPECT_EQ(Requests(), std::vector<std::string>{"interstitial:adunit-4927a0inster01"})
      << "not again within half a minute";
}

TEST_F(WeChatAdapter, AMissingUnitIdIsReportedByTheScripts) {
  BundledScripts();
  cos_->ADIDJsonData->erase("Inster");
  engine::LogCapture log;
  manager->InitWX({});
  manager->WXADIns->showInterAd();
  EXPECT_TRUE(log.Contains("WXADIns: the advert-id document has no unit id \"Inster\""));
  EXPECT_EQ(kit->requests.back(), "interstitial:") << "the host is still asked, and a real one fails it";
}

TEST_F(WeChatAdapter, ShowHidePlacementsFlashOnTheScriptTimer) {
  BundledScripts();
  engine::GameObject::Create("LuaTimerTicker")->AddComponent<LuaTimerTicker>()->LuaName = "LuaTimerTicker";
  LuaTimerTicker::Instance()->Init();
  manager->InitWX({});
  Requests();
  manager->WXCusGame->showHide();
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{"create:custom:adunit-4927a0custom01", "show:custom:adunit-4927a0custom01"}));
  app_->StepFrames(60);
  EXPECT_TRUE(Requests().empty());
  app_->StepFrames(150);
  EXPECT_EQ(Requests(), std::vector<std::string>{"destroy:custom:adunit-4927a0custom01"}) << "gone after 3 s";

  manager->WXADBanner->showHide();
  manager->WXADBanner->clearShowHide();
  app_->StepFrames(240);
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{"create:banner:adunit-4927a0banner01", "show:banner:adunit-4927a0banner01"}))
      << "cleared, the flashed banner stays";
}

TEST_F(WeChatAdapter, RewardedVideoInTheDesktopSimulator) {
  BundledScripts();
  SetHostKit(std::make_unique<DesktopHostKit>());
  kit = nullptr;
  manager->InitWX({});
  int paid = 0;
  auto watch = [&](const char* button) {
    WXManager::ShowReward([&] { ++paid; });
    engine::GameObject* overlay = nullptr;
    for (engine::GameObject* go : app_->world().RootsOf(app_->world().dontDestroyOnLoadScene()))
      if (go->name() == "HostAdOverlay" && go->transform()->Find("Panel/btnWatched")) overlay = go;
    ASSERT_NE(overlay, nullptr) << "the video is on screen";
    overlay->transform()
        ->Find(std::string("Panel/") + button)
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    app_->Step();  // the closed overlay goes at the end of the frame
  };
  watch("btnClose");
  EXPECT_EQ(paid, 0) << "closed early";
  watch("btnWatched");
  EXPECT_EQ(paid, 1);
}

}  // namespace
