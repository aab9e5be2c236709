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

engine::Event<>* GameSceneManager::WhenLoaded(const std::string& logicalName) {
  SceneEntry* e = FindEntry(logicalName);
  return e ? &e->whenLoaded : nullptr;
}

engine::Event<>& GameSceneManager::WhenSwitching() {
  static engine::Event<> switching;
  return switching;
}

void GameSceneManager::LoadScene(const std::string& name) {
  SceneEntry* e = FindEntry(name);
  if (!e) return;
  WhenSwitching().Invoke();
  auto op = engine::Application::Current().scenes().LoadSceneAsync(e->sceneName);
  // The action is looked up when the load completes, so a binding made meanwhile counts.
  op->OnCompleted([name](engine::AsyncOperation&) {
    if (SceneEntry* done = FindEntry(name)) done->whenLoaded.Invoke();
  });
}

}  // namespace game
