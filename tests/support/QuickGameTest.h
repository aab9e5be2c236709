#pragma once
// A quick-game host for tests: the game-data fixture on "OPPO" with the host's storage, the
// scripted host kit, the bundled notice templates, and an advert-id document.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/BuildSettings.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "tests/support/GameDataTest.h"

namespace testing_support {

inline const char* kQuickGameAdIds =
    R"({"Reward": "r", "Banner": "b", "Box": "x", "Custom": "c", "Name": "乱斗竞技场"})";

class QuickGameTest : public GameDataTest {
 protected:
  QuickGameTest() {
    // The templates and the pictures they name, as the game ships them.
    const std::filesystem::path source = std::filesystem::path(ARENA_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "OVPrefabs"))
      if (entry.is_regular_file()) {
        std::string relative = std::filesystem::relative(entry.path(), source).string();
        app_.AddAsset(relative, ReadSourceFile("assets/" + relative));
      }
    app_.AddAsset("IOFrameUI/Common/white.png", ReadSourceFile("assets/IOFrameUI/Common/white.png"));

    frame_->PlatformType = "OPPO";
    storage = std::make_shared<game::FakeQuickGameStorage>();
    prefs_->SetQuickGameStorage(storage);
    kit = game::ScriptedHostKit::Install();
    cos_->ADIDJsonData = engine::Json::parse(kQuickGameAdIds);
  }

  // The direct child of "Canvas" with this name; null when there is none (or it is going).
  static engine::GameObject* UnderCanvas(const std::string& name) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    for (engine::Transform* t : canvas->transform()->children())
      if (t->gameObject()->name() == name && !t->gameObject()->IsDestroyPending()) return t->gameObject();
    return nullptr;
  }
  static engine::RectTransform* Rect(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
  }

  std::shared_ptr<game::FakeQuickGameStorage> storage;
  game::ScriptedHostKit* kit = nullptr;
};

}  // namespace testing_support
