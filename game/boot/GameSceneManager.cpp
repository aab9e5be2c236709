#include "game/boot/GameSceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSingleton.h"

namespace game {

ARENA_COMPONENT(GameSceneManager) {}

GameSceneManager* GameSceneManager::Instance() {
  static engine::SceneSingleton<GameSceneManager> lookup("Main");
  return lookup.Get();
}

std::vector<GameSceneManager::SceneEntry>& GameSceneManager::SceneTable() {
  static std::vector<SceneEntry> table = {
      {"Start", "FrameStart", {}},
      {"Match", "FrameMatching", {}},
      {"Game", "FrameGame", {}},
      {"End", "FrameEnd", {}},
  };
  return table;
}

namespace {
GameSceneManager::SceneEntry* FindEntry(const std::string& logicalName) {
  for (auto& e : GameSceneManager::SceneTable())
    if (e.logicalName == logicalName) return &e;
  return nullptr;
}
}  // namespace

bool GameSceneManager::SetWhenLoaded(const std::string& logicalName, std::function<void()> action) {
  SceneEntry* e = FindEntry(logicalName);
  if (!e) return false;
  e->whenLoaded = std::move(action);
  return true;
}

void GameSceneManager::LoadScene(const std::string& name) {
  SceneEntry* e = FindEntry(name);
  if (!e) return;
  auto op = engine::Application::Current().scenes().LoadSceneAsync(e->sceneName);
  // The action is looked up when the load completes, so a binding made meanwhile counts.
  op->OnCompleted([name](engine::AsyncOperation&) {
    if (SceneEntry* done = FindEntry(name); done && done->whenLoaded) done->whenLoaded();
  });
}

}  // namespace game
