// The desktop stand-in for a phone host: what a person at a desktop sees of the host's adverts
// and device requests.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/platform/kits/DesktopHostKit.h"
#include "tests/support/TestApp.h"

namespace {

class DesktopHostKitTest : public ::testing::Test {
 protected:
  // The kept root objects called `name`.
  std::vector<engine::GameObject*> Roots(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* go : app_->world().RootsOf(app_->world().dontDestroyOnLoadScene()))
      if (go->name() == name && !go->IsDestroyPending()) found.push_back(go);
    return found;
  }
  void Click(engine::GameObject* overlay, const char* button) {
    overlay->transform()->Find(std::string("Panel/") + button)->gameObject()->GetComponent<engine::Button>()->Click();
    app_->Step();
  }

  testing_support::TestApp app_;
  game::DesktopHostKit kit_{1060};
};

TEST_F(DesktopHostKitTest, LastingAdvertsStayUntilClosedOrDestroyed) {
  std::vector<std::string> events;
  int banner = kit_.CreateAd(game::AdKind::Banner, "b1", {[&] { events.push_back("banner shown"); }, {}, {}, {}});
  int box = kit_.CreateAd(game::AdKind::BoxPortal, "x1",
                          {{}, [&](bool ended) { events.push_back(ended ? "box ended" : "box closed"); }, {}, {}});
  kit_.ShowAd(banner, {});
  kit_.ShowAd(box, {});
  ASSERT_EQ(Roots("HostAdOverlay").size(), 2u);
  EXPECT_EQ(Roots("HostAdOverlay")[0]->transform()->Find("Panel/btnClose"), nullptr) << "a banner has no close";

  Click(Roots("HostAdOverlay")[1], "btnClose");
  ASSERT_EQ(Roots("HostAdOverlay").size(), 1u) << "the closed box portal is gone, the banner stays";
  kit_.DestroyAd(banner);
  app_->Step();
  EXPECT_TRUE(Roots("HostAdOverlay").empty());
  EXPECT_EQ(events, (std::vector<std::string>{"banner shown", "box closed"}));

  std::string error;
  kit_.ShowAd(banner, [&](const std::string& e) { error = e; });
  EXPECT_FALSE(error.empty()) << "a destroyed advert cannot be shown again";
  EXPECT_EQ(kit_.requests(), (std::deque<std::string>{"create:banner:b1", "create:box:x1", "show:banner:b1",
                                                      "show:box:x1", "destroy:banner:b1"}));
}

TEST_F(DesktopHostKitTest, ALongSessionKeepsOnlyTheLatestRequests) {
  const size_t total = game::DesktopHostKit::kKeptRequests + 5;
  for (size_t i = 0; i < total; ++i) kit_.SetLoadingProgress(static_cast<int>(i));
  ASSERT_EQ(kit_.requests().size(), game::DesktopHostKit::kKeptRequests);
  EXPECT_EQ(kit_.requests().front(), "progress:5") << "the oldest went first";
  EXPECT_EQ(kit_.requests().back(), "progress:" + std::to_string(total - 1));
}

TEST_F(DesktopHostKitTest, EscClosesAnAdvertAsItsCloseButtonDoes) {
  std::vector<bool> closes;
  kit_.ShowVideoAd("v1", {{}, [&](bool ended) { closes.push_back(ended); }, {}, {}});
  app_->GetOrAddService<engine::InputService>().OnKey(engine::Key::Escape, true);
  app_->Step();
  EXPECT_EQ(closes, std::vector<bool>{false}) << "closed early, not watched";
  EXPECT_TRUE(Roots("HostAdOverlay").empty());
}

TEST_F(DesktopHostKitTest, DeviceRequestsShowForAMomentUnderTheGamesInterfaceAndExitQuits) {
  kit_.Vibrate(false);
  kit_.Vibrate(true);
  kit_.InstallShortcut("添加到桌面吧！");
  app_->Step();
  ASSERT_EQ(Roots("HostBuzz").size(), 1u) << "a buzz while one shows takes its place: one icon, no banner";
  EXPECT_NE(Roots("HostBuzz")[0]->transform()->Find("Icon/WaveL2"), nullptr) << "the long buzz shakes wider";
  ASSERT_EQ(Roots("HostNote").size(), 1u);
  EXPECT_EQ(Roots("HostNote")[0]->transform()->Find("Text/Label")->gameObject()->GetComponent<engine::Text>()->text,
            "[主机] 添加到桌面吧！（已添加到桌面）");
  for (const char* layer : {"HostBuzz", "HostNote"})
    EXPECT_LT(Roots(layer)[0]->GetComponent<engine::Canvas>()->sortingOrder, 0)
        << layer << " lies under the game's interface (order 0)";
  for (int i = 0; i < 30; ++i) app_->Step();
  EXPECT_TRUE(Roots("HostBuzz").empty()) << "a buzz shows for half a second";
  EXPECT_EQ(Roots("HostNote").size(), 1u);
  for (int i = 0; i < 60; ++i) app_->Step();
  EXPECT_TRUE(Roots("HostNote").empty()) << "gone after a second and a half";
  EXPECT_EQ(kit_.requests(), (std::deque<std::string>{"vibrate:short", "vibrate:long", "shortcut:添加到桌面吧！"}));

  bool answered = false;
  kit_.HasShortcutInstalled([&](bool installed) { answered = installed; });
  EXPECT_TRUE(answered) << "the accepted prompt installed the shortcut";
  kit_.ExitGame();
  EXPECT_TRUE(app_.app().quitRequested());
}

}  // namespace
