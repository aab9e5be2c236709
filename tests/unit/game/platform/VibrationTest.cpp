// Quick-game vibration honours the stored switch; a fresh install does not vibrate until the
// menu's vibration switch has been shown, which turns it on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/QuickGameTest.h"

namespace {

class QuickGameVibration : public testing_support::GameDataTest {
 protected:
  QuickGameVibration() {
    prefs_->SetQuickGameStorage(std::make_shared<game::FakeQuickGameStorage>());
    kit = game::ScriptedHostKit::Install();
  }
  game::ScriptedHostKit* kit;
};

TEST_F(QuickGameVibration, FollowsTheSwitchAndTheVersion) {
  frame_->PlatformType = "VIVO";
  kit->version = 1040;
  game::OVManager::VibShort();
  EXPECT_TRUE(kit->requests.empty()) << "never written (-99): no vibration";
  prefs_->SetData("isOpenVib", 1);
  game::OVManager::VibShort();
  EXPECT_EQ(kit->requests, std::vector<std::string>{"vibrate:short"});
  prefs_->SetData("isOpenVib", 0);
  game::OVManager::VibShort();
  EXPECT_EQ(kit->requests.size(), 1u);
  prefs_->SetData("isOpenVib", 1);
  frame_->PlatformType = "OPPO";  // OPPO needs 1099
  game::OVManager::VibShort();
  EXPECT_EQ(kit->requests.size(), 1u);
}

}  // namespace

namespace {

using QuickGameVibrationSwitch = testing_support::QuickGameTest;

TEST_F(QuickGameVibrationSwitch, FreshInstallVibratesOnlyOnceTheSwitchWasShown) {
  game::OVManager::VibShort();
  EXPECT_TRUE(kit->requests.empty()) << "never written (-99): no vibration";
  EXPECT_FALSE(storage->ints.count("isOpenVib"));

  engine::GameObject* button = game::OVManager::CreateBtnVib();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Rect(button)->anchoredPosition(), (engine::Vector2{100, 80}));
  auto* image = button->GetComponent<engine::Image>();
  EXPECT_EQ(storage->ints.at("isOpenVib"), 1) << "shown once, the switch turns vibration on";
  EXPECT_EQ(image->color, engine::Color::white());
  game::OVManager::VibShort();
  EXPECT_EQ(kit->requests, std::vector<std::string>{"vibrate:short"});

  // Each click flips the stored switch and the picture with it.
  const struct {
    int stored;
    bool white;
  } clicks[] = {{0, false}, {1, true}, {0, false}};
  for (const auto& c : clicks) {
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(storage->ints.at("isOpenVib"), c.stored);
    EXPECT_EQ(image->color == engine::Color::white(), c.white);
  }
  game::OVManager::VibShort();
  EXPECT_EQ(kit->requests.size(), 1u) << "switched off: no vibration";
}

TEST_F(QuickGameVibrationSwitch, AStoredOffStaysOffWhenTheSwitchIsShown) {
  storage->ints["isOpenVib"] = 0;
  engine::GameObject* button = game::OVManager::CreateBtnVib();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(storage->ints.at("isOpenVib"), 0);
  EXPECT_FALSE(button->GetComponent<engine::Image>()->color == engine::Color::white());
}

}  // namespace
