/*
 * Turns a panel name into one of two actions: loading a scene or opening a trap panel in the
 * current one. Scene names are tried first and each branch returns, so the closing warning is
 * reached only by a name in neither list. Lua scripts call the same function.
 */
#include "game/ui/common/UIManager.h"

#include <algorithm>
#include <array>

#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/UITrapPanel.h"

namespace game {

ARENA_LUA_CLASS(UIManager, "UIManager") { cls.Static("ShowPanel", &UIManager::ShowPanel); }

namespace {
constexpr std::array<const char*, 4> kScenes = {"Start", "Match", "Game", "End"};
constexpr std::array<const char*, 3> kTraps = {"Trap1", "Trap2", "Trap3"};

template <size_t N>
bool Among(const std::array<const char*, N>& names, const std::string& name) {
  // Compares the characters, not the pointers, and case counts: "start" does not match "Start".
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}
}  // namespace

void UIManager::ShowPanel(const std::string& scenename) {
  if (Among(kScenes, scenename)) {
    if (GameSceneManager* scenes = GameSceneManager::Instance())
      scenes->LoadScene(scenename);
    else
      engine::Log::Error("UIManager.ShowPanel(\"" + scenename + "\"): there is no scene switcher on \"Main\"");
    return;
  }
  if (Among(kTraps, scenename)) {
    // A valid trap name can still find no panel in the current scene, which is logged as an error.
    if (UITrapPanel* panel = UITrapPanel::Find(scenename))
      panel->Open({});
    else
      engine::Log::Error("UIManager.ShowPanel(\"" + scenename + "\"): the scene has no trap panel \"" + scenename +
                         "\" under \"Canvas\"");
    return;
  }
  engine::Log::Warning("UIManager.ShowPanel(\"" + scenename +
                       "\"): not a panel name (Start, Match, Game, End, Trap1, Trap2, Trap3); nothing shown");
}

}  // namespace game
