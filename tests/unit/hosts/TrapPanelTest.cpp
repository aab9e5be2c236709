// Trap panels: "Open" shows the panel, its close button hides it and runs the close callback once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/UITrapPanel.h"
#include "tests/support/TestApp.h"

using namespace game;

TEST(TrapPanelTest, OpenShowsAndCloseReportsOnce) {
  testing_support::TestApp app;
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/server/FrameLuaCode/OV/UITrapPanel.lua.txt");
  std::stringstream text;
  text << in.rdbuf();
  engine::GameObject* go = engine::GameObject::Create("Trap1");
  go->AddComponent<engine::RectTransform>();
  engine::GameObject* close = engine::GameObject::Create("btnClose");
  close->transform()->SetParent(go->transform(), false);
  close->AddComponent<engine::RectTransform>();
  close->AddComponent<engine::Image>();
  auto* button = close->AddComponent<engine::Button>();
  auto* panel = go->AddComponent<UITrapPanel>();
  panel->LuaName = "UITrapPanelTest";
  panel->BindLua({"", text.str()});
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
