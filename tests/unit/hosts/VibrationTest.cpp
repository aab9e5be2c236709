// Quick-game vibration honours the stored switch; a fresh install does not vibrate.
#include <gtest/gtest.h>

#include <memory>

#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "tests/unit/data/GameDataFixture.h"

namespace {

class QuickGameVibration : public testing_support::GameDataTest {
 protected:
  QuickGameVibration() {
    prefs_->SetQuickGameStorage(std::make_shared<game::FakeQuickGameStorage>());
    auto owned = std::make_unique<game::ScriptedHostKit>();
    kit = owned.get();
    game::SetHostKit(std::move(owned));
  }
  ~QuickGameVibration() override { game::SetHostKit(nullptr); }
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
