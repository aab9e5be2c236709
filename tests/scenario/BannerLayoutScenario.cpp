// The host's banner advert sits along the bottom of the screen on every scene whose script
// shows it (the menu on every host that has one, the results on WeChat). Hosts forbid an
// advert over a button or a text, where a tap meant for the game would land on the advert:
// on each such scene, on the screens of phones and tablets, every button and text the
// player sees is on screen and clear of the banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/IOManagerData.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/kits/DesktopHostKit.h"
#include "game/platform/quickgame/OVManager.h"
#include "tests/support/MatchScreenTest.h"

namespace {

struct BannerScene {
  const char* scene;
  const char* host;
};

struct Screen {
  int width, height;
};

// Landscape phones from 16:9 to 21:9, and a 4:3 tablet.
const Screen kScreens[] = {{1280, 720}, {2340, 1080}, {2520, 1080}, {2048, 1536}};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class BannerLayout : public testing_support::MatchScreenTest, public ::testing::WithParamInterface<BannerScene> {
 protected:
  // What the player sees and may tap on the scene: every shown button and text of its canvases.
  std::vector<engine::RectTransform*> SceneWidgets() {
    std::vector<engine::RectTransform*> out;
    for (engine::GameObject* root : app_->world().RootsOf(app_->scenes().GetActiveScene())) {
      for (auto* button : root->GetComponentsInChildren<engine::Button>())
        if (auto* rect = button->GetComponent<engine::RectTransform>()) out.push_back(rect);
      for (auto* text : root->GetComponentsInChildren<engine::Text>())
        if (auto* rect = text->GetComponent<engine::RectTransform>(); rect && text->enabled()) out.push_back(rect);
    }
    return out;
  }
  static std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
      path = t->gameObject()->name() + "/" + path;
    return path;
  }
};

TEST_P(BannerLayout, NoButtonOrTextOfTheSceneLiesUnderTheBanner) {
  const BannerScene& c = GetParam();
  game::FrameInit::Instance()->PlatformType = c.host;
  game::PlayerPrefsManager::Instance()->SetQuickGameStorage(std::make_shared<game::FakeQuickGameStorage>());
  if (std::string(c.scene) == "FrameEnd") {
    // The results of a finished round, as the end panel settles them.
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
  }
  app_->scenes().LoadSceneNow(c.scene);
  if (std::string(c.host) != "Wechat") {
    // The quick-game menu script puts its two notice buttons on the menu too.
    game::OVManager::CreateBtnPrivate();
    game::OVManager::CreateBtnVib();
  }
  // The menu's first panel slides in from the top when the scene opens: measure it at rest.
  for (int i = 0; i < 60; ++i) app_->Step();
  game::DesktopHostKit kit;
  kit.ShowAd(kit.CreateAd(game::AdKind::Banner, "banner", {}), {});
  engine::GameObject* banner = nullptr;
  for (engine::GameObject* go : app_->world().RootsOf(app_->world().dontDestroyOnLoadScene()))
    if (go->name() == "HostAdOverlay") banner = go;
  ASSERT_NE(banner, nullptr);
  auto* strip = banner->transform()->Find("Panel")->gameObject()->GetComponent<engine::RectTransform>();

  const std::vector<engine::RectTransform*> widgets = SceneWidgets();
  ASSERT_FALSE(widgets.empty());
  for (const Screen& screen : kScreens) {
    engine::EventSystem::Current().SetScreenSize(screen.width, screen.height);
    const engine::Rect bannerRect = strip->GetScreenRect();
    const engine::Rect whole(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
    for (engine::RectTransform* widget : widgets) {
      const engine::Rect r = widget->GetScreenRect();
      SCOPED_TRACE(std::string(c.scene) + " on " + c.host + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height) + ": " + PathOf(widget->gameObject()));
      EXPECT_FALSE(Overlap(r, bannerRect)) << r << " lies under the banner " << bannerRect;
      EXPECT_TRUE(r.xMin() >= whole.xMin() && r.yMin() >= whole.yMin() && r.xMax() <= whole.xMax() &&
                  r.yMax() <= whole.yMax())
          << r << " is not wholly on the screen";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ScenesWithTheBanner, BannerLayout,
                         ::testing::Values(BannerScene{"FrameStart", "Wechat"}, BannerScene{"FrameStart", "OPPO"},
                                           BannerScene{"FrameStart", "VIVO"}, BannerScene{"FrameEnd", "Wechat"}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.host; });

}  // namespace
