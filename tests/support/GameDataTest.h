#pragma once
// A headless app with the persistent objects the data layer reaches for: "Main" with the
// boot object and the storage facade, "COSDataManager" holding the bundled settings
// document, and a "Canvas" with the message pop-up. Every process-wide holder starts empty
// (FreshProcessState.cpp resets them around every test).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "tests/support/TestApp.h"

namespace testing_support {

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The settings document the bundled server serves.
inline const std::string& BundledSettingsDocument() {
  static const std::string text = ReadSourceFile("server/Trap_Setting/Trap_Setting.json");
  return text;
}

// Sixty names, "玩家01" to "玩家60", each ended by a line feed (so the list read from it holds
// an empty 61st piece).
inline std::string SixtyNames() {
  std::string out;
  for (int i = 1; i <= 60; ++i) out += "玩家" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
  return out;
}

class GameDataTest : public ::testing::Test {
 protected:
  // frameTime: the virtual frame length (0.02 runs exactly one fixed step per frame).
  explicit GameDataTest(double frameTime = 1.0 / 60.0) : app_({{"Text/FName.txt", SixtyNames()}}, 1234, frameTime) {
    main_ = engine::GameObject::Create("Main");
    frame_ = main_->AddComponent<game::FrameInit>();
    prefs_ = main_->AddComponent<game::PlayerPrefsManager>();
    cos_ = engine::GameObject::Create("COSDataManager")->AddComponent<game::COSDataManager>();
    cos_->GameType = "Trap_Setting";
    cos_->SetTrapSettingJsonStr(BundledSettingsDocument());
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* popup = engine::GameObject::Create("IOMessagePanel");
    popup->transform()->SetParent(canvas->transform());
    message_ = popup->AddComponent<game::UIIOMessagePanel>();
  }

  engine::KeyValueStore& store() { return app_->GetOrAddService<engine::KeyValueStore>(); }
  std::string Stored(const std::string& key) { return store().GetString(key, "<absent>"); }
  // Forgets the held record so that the next read comes from storage, as at a new start.
  void Restart() {
    game::IOManagerData::Reset();
    game::IOToolFRank::Reset();
  }

  TestApp app_;
  engine::GameObject* main_ = nullptr;
  game::FrameInit* frame_ = nullptr;
  game::PlayerPrefsManager* prefs_ = nullptr;
  game::COSDataManager* cos_ = nullptr;
  game::UIIOMessagePanel* message_ = nullptr;
};

}  // namespace testing_support
