#pragma once
// What the main menu's scene needs around it: its pictures and templates, the bot names, the
// storage facade and the boot object on "Main", and the bundled settings document held by
// "COSDataManager". For tests that load the real "FrameStart".
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/platform/PlayerPrefsManager.h"
#include "tests/support/TestApp.h"

namespace testing_support {

namespace menu_world_detail {
inline std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace menu_world_detail

// Copies the menu's scene and every picture, template and text it reads from the source
// tree's assets into the app's own assets folder.
inline void AddMenuAssets(TestApp& app) {
  const std::filesystem::path assets = std::filesystem::path(ARENA_SOURCE_DIR) / "assets";
  for (const char* dir : {"IOFrameUI", "Prefab", "Text"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / dir))
      if (entry.is_regular_file())
        app.AddAsset(std::filesystem::relative(entry.path(), assets).string(), menu_world_detail::Read(entry.path()));
  app.AddAsset("Scenes/FrameStart.json", menu_world_detail::Read(assets / "Scenes" / "FrameStart.json"));
}

// "Main" (FrameInit, PlayerPrefsManager; kept across loads) and "COSDataManager" with the
// bundled settings document. Returns "Main", for the caller's own components.
inline engine::GameObject* AddMenuData() {
  engine::GameObject* main = engine::GameObject::Create("Main");
  main->AddComponent<game::FrameInit>();
  main->AddComponent<game::PlayerPrefsManager>();
  engine::Object::DontDestroyOnLoad(main);
  engine::GameObject* cosObject = engine::GameObject::Create("COSDataManager");
  auto* cos = cosObject->AddComponent<game::COSDataManager>();
  cos->GameType = "Trap_Setting";
  cos->SetTrapSettingJsonStr(
      menu_world_detail::Read(std::filesystem::path(ARENA_SOURCE_DIR) / "server/Trap_Setting/Trap_Setting.json"));
  engine::Object::DontDestroyOnLoad(cosObject);
  return main;
}

}  // namespace testing_support
