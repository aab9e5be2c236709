// Trap panels: "Open" shows the panel, its close button hides it and runs the close callback
// once; the start scene carries three of them, bound with its start panel on every visit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/UITrapPanel.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/MenuWorld.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {
std::string TrapScript(const std::string& hostFolder) {
  return testing_support::ReadSourceFile("server/FrameLuaCode/" + hostFolder + "/UITrapPanel.lua.txt");
}
}  // namespace

TEST(TrapPanelTest, OpenShowsAndCloseReportsOnce) {
  for (const char* folder : {"OV", "Horizontal", "233"}) {
    SCOPED_TRACE(folder);
    testing_support::TestApp app;
    engine::GameObject* go = engine::GameObject::Create("Trap1");
    go->AddComponent<engine::RectTransform>();
    engine::GameObject* close = engine::GameObject::Create("btnClose");
    close->transform()->SetParent(go->transform(), false);
    close->AddComponent<engine::RectTransform>();
    close->AddComponent<engine::Image>();
    auto* button = close->AddComponent<engine::Button>();
    auto* panel = go->AddComponent<UITrapPanel>();
    panel->LuaName = std::string("UITrapPanelTest") + folder;
    panel->BindLua({"", TrapScript(folder)});
    EXPECT_FALSE(go->activeSelf()) << "hidden until opened";

    engine::LuaVM& vm = LuaBehaviourHttp::luaEnv();
    vm.DoString("trapClosed = 0");
    engine::LuaResults made = vm.DoString("return function() trapClosed = trapClosed + 1 end");
    ASSERT_TRUE(made && made.values.at(0).AsFunction());
    panel->Open(*made.values[0].AsFunction());
    EXPECT_TRUE(go->activeSelf());
    button->Click();
    button->Click();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(*vm.Globals().Get<long long>("trapClosed"), 1);
  }
}

TEST(TrapPanelTest, StartSceneTrapsBindOnEveryVisitAndOpenFromAScript) {
  testing_support::TestApp app(testing_support::Files{
      {"Scenes/FrameMatching.json", R"({"objects": [{"name": "Matching"}]})"},
  });
  testing_support::AddMenuAssets(app);
  // Only the trap panels' script: the start panel's keeps its environment for the tests that follow.
  LuaBehaviourHttp::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
    if (name == "UITrapPanel") return TrapScript("233");
    return std::nullopt;
  });
  GameSceneManager* scenes = testing_support::AddMenuData()->AddComponent<GameSceneManager>();
  engine::LuaVM& vm = LuaBehaviourHttp::luaEnv();

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    scenes->LoadScene("Start");
    app->StepFrames(3);
    ASSERT_EQ(app->scenes().GetActiveScene()->name(), "FrameStart");
    for (const char* name : {"Trap1", "Trap2", "Trap3"}) {
      SCOPED_TRACE(name);
      UITrapPanel* panel = UITrapPanel::Find(name);
      ASSERT_TRUE(panel && panel->bound()) << "bound when the start scene loads";
      EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden until opened";
      ASSERT_TRUE(vm.DoString(std::string("closed = 0; UITrapPanel.Find('") + name +
                              "'):Open(function() closed = closed + 1 end)"));
      EXPECT_TRUE(panel->gameObject()->activeSelf());
      auto* close = panel->transform()->Find("btnClose")->gameObject()->GetComponent<engine::Button>();
      close->Click();
      close->Click();
      EXPECT_FALSE(panel->gameObject()->activeSelf());
      EXPECT_EQ(*vm.Globals().Get<long long>("closed"), 1) << "the callback runs once";
    }
    scenes->LoadScene("Match");
    app->StepFrames(3);
  }
  LuaBehaviourHttp::SetScriptSource({});
}
