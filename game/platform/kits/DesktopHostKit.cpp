#include "game/platform/kits/DesktopHostKit.h"

#include <charconv>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/BuildSettings.h"

namespace game {

namespace {
engine::GameObject* Widget(engine::GameObject* parent, const char* name, engine::Vector2 pos, engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  auto* rect = go->AddComponent<engine::RectTransform>();
  if (!parent) rect->SetAnchors({0, 0}, {1, 1});
  rect->SetAnchoredPosition(pos);
  rect->SetSizeDelta(size);
  return go;
}

engine::Button* OverlayButton(engine::GameObject* panel, const char* name, const char* label, engine::Vector2 pos) {
  engine::GameObject* go = Widget(panel, name, pos, {260, 80});
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  engine::GameObject* text = Widget(go, "Text", {0, 0}, {260, 80});
  text->AddComponent<engine::Text>()->text = label;
  return button;
}
}  // namespace

void DesktopHostKit::ShowRewardedVideo(const std::string& unitId, RewardedVideoEvents events) {
  requests_.push_back("video:" + unitId);
  engine::Log::Info("Host simulator: rewarded video \"" + unitId + "\" shown");
  if (overlay_) engine::Object::Destroy(overlay_.get());
  engine::GameObject* root = Widget(nullptr, "HostAdOverlay", {0, 0}, {0, 0});
  root->AddComponent<engine::Canvas>();
  engine::Object::DontDestroyOnLoad(root);
  overlay_.Reset(root);
  engine::GameObject* panel = Widget(root, "Panel", {0, 0}, {800, 500});
  panel->AddComponent<engine::Image>();
  Widget(panel, "Title", {0, 150}, {700, 80})->AddComponent<engine::Text>()->text = "广告 " + unitId;
  auto finish = [this, events](bool isEnded) {
    engine::Log::Info(std::string("Host simulator: rewarded video ") +
                      (isEnded ? "watched to the end" : "closed early"));
    if (overlay_) engine::Object::Destroy(overlay_.get());
    if (events.onClose) events.onClose(isEnded);
  };
  OverlayButton(panel, "btnWatched", "看完", {-150, -150})->onClick.AddListener([finish] { finish(true); });
  OverlayButton(panel, "btnClose", "关闭", {150, -150})->onClick.AddListener([finish] { finish(false); });
  if (events.onShown) events.onShown();
}

void DesktopHostKit::ShowAdNotReadyNotice() {
  requests_.push_back("notice");
  engine::Log::Info("Host simulator: advert not ready");
}

void DesktopHostKit::Vibrate(bool isLong) {
  requests_.push_back(isLong ? "vibrate:long" : "vibrate:short");
  engine::Log::Info(std::string("Host simulator: ") + (isLong ? "long" : "short") + " vibration");
}

void DesktopHostKit::InstallShortcut(const std::string& prompt) {
  requests_.push_back("shortcut:" + prompt);
  engine::Log::Info("Host simulator: shortcut prompt \"" + prompt + "\", accepted");
  shortcutInstalled_ = true;
}

namespace {
std::unique_ptr<HostKit>& Slot() {
  static std::unique_ptr<HostKit> kit;
  return kit;
}
}  // namespace

HostKit& CurrentHostKit() {
  if (!Slot()) {
    int version = -1;
    const std::string& setting = BuildSettings::Current().Get("HostVersion");
    std::from_chars(setting.data(), setting.data() + setting.size(), version);
    Slot() = std::make_unique<DesktopHostKit>(version);
  }
  return *Slot();
}
void SetHostKit(std::unique_ptr<HostKit> kit) { Slot() = std::move(kit); }

}  // namespace game
