// Script-bound behaviours: shared environments and `self`, hooks, the VM tick, the script timer
// and the start and end panels' scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedInput.h"
#include "game/boot/FrameLuaManager.h"
#include "game/boot/GameSceneManager.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/boot/LuaBehaviourKinds.h"
#include "game/boot/LuaTimerTicker.h"
#include "tests/support/MenuWorld.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
std::string WechatScript(const std::string& name) {
  return ReadFile(std::string(ARENA_SOURCE_DIR) + "/server/FrameLuaCode/Horizontal/" + name + ".lua.txt");
}

struct ScriptStore {
  std::map<std::string, std::string> scripts;
  ScriptStore() {
    LuaBehaviourHttp::SetScriptSource([this](const std::string& name) -> std::optional<std::string> {
      auto it = scripts.find(name);
      if (it == scripts.end()) return std::nullopt;
      return it->second;
    });
  }
  ~ScriptStore() { LuaBehaviourHttp::SetScriptSource({}); }
};

// Results scripts leave in the shared VM's globals.
template <typename T>
T Global(const char* name) {
  return *LuaBehaviourHttp::luaEnv().Globals().Get<T>(name);
}

template <typename T>
T* Make(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

TEST(LuaBehaviourHttpTest, SameEnvironmentRunsTheFirstScriptWithTheLatestSelf) {
  testing_support::TestApp app;
  ScriptStore store;
  store.scripts["EnvFirst"] = "runs = (runs or 0) + 1\nfunction loaded() _G.envSelf = self.LuaName end";
  store.scripts["EnvSecond"] = "function loaded() _G.envSelf = 'second script ran' end";
  auto* a = Make<LuaBehaviourHttp>("A");
  a->LuaName = "EnvFirst";
  a->EnvName = "EnvShared";
  auto* b = Make<LuaBehaviourHttp>("B");
  b->LuaName = "EnvSecond";
  b->EnvName = "EnvShared";
  a->Init();
  b->Init();
  EXPECT_EQ(Global<std::string>("envSelf"), "EnvSecond") << "the first script ran again, self is the second";
  EXPECT_EQ(a->environment(), b->environment());
  EXPECT_EQ(*a->environment().Get<long long>("runs"), 2) << "the chunk's own names stay in the shared table";
  EXPECT_EQ(LuaBehaviourHttp::luaEnv().Globals().TypeOf("runs"), engine::LuaType::Nil);
}

TEST(LuaBehaviourHttpTest, HooksRunAndAMissingScriptLeavesTheBehaviourUnbound) {
  testing_support::TestApp app;
  ScriptStore store;
  store.scripts["Hooks"] =
      "hookLog = ''\nfunction loaded() hookLog = hookLog .. 'L' end\n"
      "function update() hookLog = hookLog .. 'U' end\nfunction ondestroy() _G.hookEnd = hookLog .. 'D' end";
  store.scripts["NoHooks"] = "_G.noHooksRan = true";
  auto* h = Make<LuaBehaviourHttp>("Hooked");
  h->LuaName = "Hooks";
  h->Init();
  auto* plain = Make<LuaBehaviourHttp>("Plain");
  plain->LuaName = "NoHooks";
  plain->Init();
  EXPECT_TRUE(plain->bound());
  EXPECT_TRUE(Global<bool>("noHooksRan"));
  app->StepFrames(2);
  engine::Object::DestroyImmediate(h->gameObject());
  EXPECT_EQ(Global<std::string>("hookEnd"), "LUUD");

  engine::LogCapture log;
  auto* missing = Make<LuaBehaviourHttp>("Missing");
  missing->LuaName = "NotDownloaded";
  missing->Init();
  EXPECT_FALSE(missing->bound());
  EXPECT_TRUE(log.Contains("\"NotDownloaded\" is not among the loaded scripts"));
}

// Each hostile script counts its frames in "ticks" (or would): after it is stopped, none of its
// hooks run again, a later binding under its name does not run it, and the frame goes on.
TEST(LuaBehaviourHttpTest, AScriptPastItsBoundsIsStoppedForGoodAndTheGameGoesOn) {
  struct Case {
    const char* name;
    const char* script;
    long long ticks;  // the frames its update ran: -1 when it never defined one
    bool stopped;
  };
  const Case cases[] = {
      {"HostileUpdate", "ticks = 0 function update() ticks = ticks + 1 local s = 0 for i = 1, 1e7 do s = s + i end end",
       1, true},
      {"HostileLoaded",
       "ticks = 0 function update() ticks = ticks + 1 end\n"
       "function loaded() while true do pcall(function() while true do end end) end end",
       0, true},
      {"HostileChunk",
       "ticks = -1 function update() ticks = ticks + 1 end\n"
       "while true do pcall(function() while true do end end) end",
       -1, true},
      {"HostileFind",
       "ticks = 0 function update() ticks = ticks + 1 string.find(string.rep('a', 20000), '.-.-.-.-b') end", 1, true},
      {"HostileFinalizer",
       "ticks = 0 function update() ticks = ticks + 1 end\n"
       "refused = not pcall(setmetatable, {}, {__gc = function() while true do end end}) collectgarbage()",
       5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestApp app;
    ScriptStore store;
    LuaBehaviourHttp::luaEnv().SetInstructionLimit(3'000'000);
    store.scripts[c.name] = c.script;
    struct Bystander : engine::Component {
      int frames = 0;
      void Update() override { ++frames; }
    };
    auto* bystander = Make<Bystander>("Bystander");
    engine::LogCapture log;
    auto* b = Make<LuaBehaviourHttp>("Panel");
    b->LuaName = c.name;
    b->Init();
    app->StepFrames(5);
    EXPECT_EQ(bystander->frames, 5);
    EXPECT_EQ(b->stopped(), c.stopped);
    EXPECT_EQ(b->environment().Get<long long>("ticks").value_or(-1), c.ticks);
    const std::string said = std::string("Script \"") + c.name + "\" on \"Panel\" is stopped for good";
    int times = 0;
    for (const auto& e : log.Messages(engine::LogLevel::Error)) times += e.find(said) != std::string::npos;
    EXPECT_EQ(times, c.stopped ? 1 : 0);
    if (!c.stopped) {
      EXPECT_EQ(b->environment().Get<bool>("refused"), true);
      continue;
    }
    // A panel bound again under the same name, as on the next visit of its scene, stays quiet.
    auto* again = Make<LuaBehaviourHttp>("Panel");
    again->LuaName = c.name;
    again->Init();
    app->StepFrames(2);
    EXPECT_FALSE(again->bound());
    EXPECT_EQ(b->environment().Get<long long>("ticks").value_or(-1), c.ticks);
    engine::Object::DestroyImmediate(again->gameObject());
  }
}

TEST(LuaBehaviourHttpTest, InitTakesTheVerifiedScriptStoreByDefault) {
  testing_support::TestApp app;
  auto* scripts = engine::GameObject::Create("Main")->AddComponent<FrameLuaManager>();
  scripts->Scripts["FromStore"] = "function loaded() _G.fromStore = self.LuaName end";
  auto* b = Make<LuaBehaviourHttp>("Stored");
  b->LuaName = "FromStore";
  b->Init();
  EXPECT_EQ(Global<std::string>("fromStore"), "FromStore");
}

TEST(LuaBehaviourLocalTest, OwnEnvironmentsAndOneVmTickASecond) {
  testing_support::TestApp app(
      testing_support::Files{{"Text/Counter.lua.txt", "function update() count = (count or 0) + 1 end"}});
  LuaBehaviourLocal::State().lastGCTime = 0;
  auto* a = Make<LuaBehaviourLocal>("LocalA");
  auto* b = Make<LuaBehaviourLocal>("LocalB");
  a->localtext = b->localtext = "Text/Counter.lua.txt";
  int ticksBefore = LuaBehaviourLocal::State().vmTicks;
  app->StepFrames(150);  // 2.5 s
  EXPECT_EQ(LuaBehaviourLocal::State().vmTicks - ticksBefore, 2) << "two behaviours, one VM tick a second";
  EXPECT_NE(a->scriptEnv, b->scriptEnv);
  EXPECT_EQ(*a->scriptEnv.Get<long long>("count"), *b->scriptEnv.Get<long long>("count"));
  EXPECT_EQ(a->luaScript.name, "Counter.txt") << "the chunk is named without \".lua\"";
}

TEST(LuaTimerTickerTest, OnceLoopAndRemoveGatedByIsOpen) {
  testing_support::TestApp app;
  ScriptStore store;
  store.scripts["LuaTimerTicker"] = WechatScript("LuaTimerTicker");
  store.scripts["TimerUser"] =
      "once, loops = 0, 0\n"
      "function tick() loops = loops + 1 end\n"
      "function loaded()\n"
      "  LuaTimerTicker.Instance():onece(0.5, function() once = once + 1 end)\n"
      "  LuaTimerTicker.Instance():loop(0.25, tick)\n"
      "end\n"
      "function stop() LuaTimerTicker.Instance():remove(tick) end";
  engine::LogCapture log;
  auto* ticker = Make<LuaTimerTicker>("LuaTimerTicker");
  ticker->LuaName = "LuaTimerTicker";
  ticker->Init();
  EXPECT_TRUE(log.Contains("LuaTimerTicker Inited"));
  EXPECT_EQ(LuaTimerTicker::Instance(), ticker);
  auto* user = Make<LuaBehaviourHttp>("TimerUser");
  user->LuaName = "TimerUser";
  user->Init();
  engine::LuaTable env = user->environment();
  app->StepFrames(61);  // just over 1 s
  EXPECT_EQ(*env.Get<long long>("once"), 1);
  EXPECT_EQ(*env.Get<long long>("loops"), 4);

  ticker->isOpen = false;
  env.Get<engine::LuaFunction>("stop")->Call();
  app->StepFrames(30);
  EXPECT_EQ(*env.Get<long long>("loops"), 6) << "a closed timer forwards no remove";
  ticker->isOpen = true;
  env.Get<engine::LuaFunction>("stop")->Call();
  app->StepFrames(60);
  EXPECT_EQ(*env.Get<long long>("loops"), 6);

  ticker->isOpen = false;
  env.Get<engine::LuaFunction>("loaded")->Call();
  app->StepFrames(60);
  EXPECT_EQ(*env.Get<long long>("once"), 1) << "a closed timer forwards no once or loop";
  EXPECT_EQ(*env.Get<long long>("loops"), 6);
}

TEST(PanelScriptsTest, StartButtonAsksForMatchingAndNextForStart) {
  testing_support::TestApp app(testing_support::Files{
      {"Scenes/FrameMatching.json", R"({"objects": [{"name": "Matching"}]})"},
      {"Scenes/FrameEnd.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        {"name": "EndPanel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "UIEndPanel", "LuaName": "UIEndPanel"}], "children": [
          {"name": "btnNext", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
            {"type": "Button"}]}]}]}]})"},
  });
  testing_support::AddMenuAssets(app);
  ScriptStore store;
  store.scripts["UIStartPanel"] = WechatScript("UIStartPanel");
  store.scripts["UIEndPanel"] = WechatScript("UIEndPanel");
  engine::ScriptedInputSource input{app.app()};
  GameSceneManager* scenes = testing_support::AddMenuData()->AddComponent<GameSceneManager>();
  auto active = [&] { return app->scenes().GetActiveScene()->name(); };

  for (int visit = 0; visit < 2; ++visit) {  // the panel binds again on every visit
    scenes->LoadScene("Start");
    app->StepFrames(3);
    ASSERT_EQ(active(), "FrameStart");
    // The menu's find-match button taps it for the player.
    engine::GameObject* start = engine::GameObject::Find("Canvas/StartPanel/btnStart");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->GetComponent<engine::Button>()->Click());
    app->StepFrames(3);
    EXPECT_EQ(active(), "FrameMatching");
  }
  scenes->LoadScene("End");
  app->StepFrames(3);
  ASSERT_TRUE(input.Click("Canvas/EndPanel/btnNext"));
  app->StepFrames(3);
  EXPECT_EQ(active(), "FrameStart");
}
