#pragma once
// The main menu on the game's own assets: a headless app with one fixed step per frame
// (0.02 s), the boot objects, the bundled settings document (which a test may change before
// the first read), a sound service whose plays can be read back, and a calendar the test
// sets. Every process-wide holder starts empty (FreshProcessState.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/aids/StartedGame.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/IOManagerData.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolDayCheck.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/TestApp.h"

namespace testing_support {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    app_ = testing_support::BundledApp(data_.path(), 5);
    const game::StartedGame started = game::MakeStartedGame(BundledSettingsDocument(), 1, 1, 0);
    frame_ = started.frame;  // no repeat interval above: every play counts
    cos_ = started.cos;
    SetDay(5);
  }

  // Changes the settings document before anything has read it.
  void EditSettings(const std::function<void(engine::Json& gameSetting)>& edit) {
    engine::Json doc = engine::Json::parse(BundledSettingsDocument());
    edit(doc["GameSetting"]);
    cos_->SetTrapSettingJsonStr(doc.dump());
  }
  // Today's day of the month, as the check-in sees it.
  void SetDay(int day) {
    game::IOToolDayCheck::SetDaySource([this] { return day_; });
    day_ = day;
  }

  // Loads the menu and lets its first panel settle. Through the scene switcher, as the game
  // does, the start panel's script is bound when the test provides one.
  void OpenMenu(bool throughSwitcher = false) {
    if (throughSwitcher) {
      game::GameSceneManager::Instance()->LoadScene("Start");
      for (int i = 0; i < 10 && ActiveScene() != "FrameStart"; ++i) app_->Step();
    } else {
      app_->scenes().LoadSceneNow("FrameStart");
    }
    Settle();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) app_->Step();
  }
  // Long enough for any panel to slide fully in or out (well under a second).
  void Settle() { Steps(45); }
  // A button tapped from code, as a finger's tap on it would be, and the frame that follows.
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Click()) << button->gameObject()->name() << " is hidden or disabled";
    app_->Step();
  }
  std::string ActiveScene() {
    engine::Scene* s = app_->scenes().GetActiveScene();
    return s ? s->name() : "";
  }
  // What the game's storage holds under `key` on this host.
  std::string Stored(const std::string& key = game::IOManagerData::kPlayerDataKey) {
    const std::string text = game::PlayerPrefsManager::Instance()->GetString(key);
    return text.empty() ? "<absent>" : text;
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& p : app_->GetOrAddService<engine::AudioService>().nullBackend()->plays())
      out.push_back(p.clipName);
    return out;
  }
  static bool Shown(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }
  template <class W>
  static bool Shown(const engine::ObjectRef<W>& widget) {
    return Shown(widget.get());
  }

  TempDir data_;
  std::unique_ptr<engine::Application> app_;
  game::FrameInit* frame_ = nullptr;
  game::COSDataManager* cos_ = nullptr;
  int day_ = 5;
};

}  // namespace testing_support
