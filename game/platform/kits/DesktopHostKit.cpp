#include "game/platform/kits/DesktopHostKit.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// The simulator's adverts are dark panels with white writing, so they read over any scene.
const engine::Color kPanelColor(0.12f, 0.13f, 0.18f, 0.94f);
const engine::Color kButtonColor(0.25f, 0.55f, 0.35f, 1.0f);

// Writing centred in its widget, large enough to read at a glance.
engine::Text* Label(engine::GameObject* widget, const std::string& text) {
  auto* label = widget->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = 28;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

// A screen-covering canvas of its own, kept across scenes. Adverts lie on the host's own
// layer, over everything the game draws; the host's passing notices lie under the game's
// interface, so that they never hide the fight's controls or a panel's buttons.
constexpr int kHostLayer = 1000;
constexpr int kNoticeLayer = -1;
engine::GameObject* OverlayRoot(const char* name, int layer = kHostLayer) {
  engine::GameObject* root = Widget(nullptr, name, {0, 0}, {0, 0});
  root->AddComponent<engine::Canvas>()->sortingOrder = layer;
  engine::Object::DontDestroyOnLoad(root);
  return root;
}

engine::Button* OverlayButton(engine::GameObject* panel, const char* name, const char* label, engine::Vector2 pos) {
  engine::GameObject* go = Widget(panel, name, pos, {260, 80});
  go->AddComponent<engine::Image>()->color = kButtonColor;
  auto* button = go->AddComponent<engine::Button>();
  Label(Widget(go, "Text", {0, 0}, {260, 80}), label);
  return button;
}
}  // namespace

namespace {
// What the overlay of each kind is called on screen.
const char* AdTitle(AdKind kind) {
  switch (kind) {
    case AdKind::Video:
      return "视频广告";
    case AdKind::Banner:
      return "横幅广告";
    case AdKind::BoxPortal:
      return "互推盒子";
    case AdKind::Custom:
      return "原生广告";
    case AdKind::Interstitial:
      return "插屏广告";
  }
  return "广告";
}
}  // namespace

void DesktopHostKit::Record(std::string request) {
  engine::Log::Info("Host simulator: " + request);
  if (requests_.size() == kKeptRequests) requests_.pop_front();
  requests_.push_back(std::move(request));
}

void DesktopHostKit::Start(const std::string& appKey, std::function<void(int)> done) {
  Record(appKey.empty() ? "start" : "start:" + appKey);
  if (done) done(0);
}

void DesktopHostKit::SetLoadingProgress(int progress) { Record("progress:" + std::to_string(progress)); }
void DesktopHostKit::ShowPerformanceOverlay() { Record("perf-overlay"); }

void DesktopHostKit::ExitGame() {
  Record("exit");
  if (engine::Application::HasCurrent()) engine::Application::Current().Quit();
}

void DesktopHostKit::Remove(int key) {
  auto it = overlays_.find(key);
  if (it == overlays_.end()) return;
  if (it->second) engine::Object::Destroy(it->second.get());
  overlays_.erase(it);
}

void DesktopHostKit::Present(int key, AdKind kind, const std::string& unitId, AdEvents events) {
  Remove(key);
  // A banner is a strip along the bottom that stays until destroyed; the others cover the
  // screen until closed (a video may also be watched to the end).
  const bool banner = kind == AdKind::Banner;
  engine::GameObject* root = OverlayRoot("HostAdOverlay");
  overlays_[key].Reset(root);
  engine::GameObject* panel =
      banner ? Widget(root, "Panel", {0, 0}, {720, 110}) : Widget(root, "Panel", {0, 0}, {800, 500});
  if (banner) {
    auto* rect = panel->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetAnchoredPosition({0, 60});
  }
  panel->AddComponent<engine::Image>()->color = kPanelColor;
  Label(Widget(panel, "Title", {0, banner ? 0.0f : 150.0f}, {700, 80}), std::string(AdTitle(kind)) + " " + unitId);
  if (events.onShown) events.onShown();
  if (banner) return;
  auto finish = [this, key, events](bool isEnded) {
    engine::Log::Info(std::string("Host simulator: advert ") + (isEnded ? "watched to the end" : "closed"));
    Remove(key);
    if (events.onClose) events.onClose(isEnded);
  };
  if (kind == AdKind::Video)
    OverlayButton(panel, "btnWatched", "看完", {-150, -150})->onClick.AddListener([finish] { finish(true); });
  engine::Button* close = OverlayButton(panel, "btnClose", "关闭", {kind == AdKind::Video ? 150.0f : 0.0f, -150});
  close->onClick.AddListener([finish] { finish(false); });
  // Esc closes an advert as a phone's back key would.
  close->key = "Back";
}

void DesktopHostKit::ShowVideoAd(const std::string& unitId, AdEvents events) {
  Record("video:" + unitId);
  Present(-1, AdKind::Video, unitId, std::move(events));
}

void DesktopHostKit::ShowInterstitialAd(const std::string& unitId, AdEvents events) {
  Record("interstitial:" + unitId);
  Present(-2, AdKind::Interstitial, unitId, std::move(events));
}

int DesktopHostKit::CreateAd(AdKind kind, const std::string& unitId, AdEvents events) {
  int handle = nextAd_++;
  const LastingAd& created = ads_[handle] = {kind, unitId, std::move(events)};
  Record(AdRequest("create", created));
  if (created.events.onLoad) created.events.onLoad();
  return handle;
}

void DesktopHostKit::ShowAd(int ad, std::function<void(const std::string&)> onError) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) {
    engine::Log::Warning("Host simulator: no advert " + std::to_string(ad) + " to show");
    if (onError) onError("no such advert");
    return;
  }
  Record(AdRequest("show", it->second));
  Present(ad, it->second.kind, it->second.unitId, it->second.events);
}

void DesktopHostKit::LoadAd(int ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  Record(AdRequest("load", it->second));
  if (it->second.events.onLoad) it->second.events.onLoad();
}

void DesktopHostKit::DestroyAd(int ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  Record(AdRequest("destroy", it->second));
  ads_.erase(it);
  Remove(ad);
}

void DesktopHostKit::Note(const std::string& text) {
  // A toast across the top of the screen for a moment, as a phone would pop one.
  engine::GameObject* root = OverlayRoot("HostNote", kNoticeLayer);
  const engine::Vector2 size{900, 60};
  engine::GameObject* line = Widget(root, "Text", {0, 0}, size);
  auto* rect = line->GetComponent<engine::RectTransform>();
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetAnchoredPosition({0, -50.0f});
  line->AddComponent<engine::Image>()->color = kPanelColor;
  Label(Widget(line, "Label", {0, 0}, size), "[主机] " + text);
  engine::Object::Destroy(root, 1.5f);
}

void DesktopHostKit::Buzz(bool isLong) {
  // A small phone shaking in the top-right corner, where the fight's screen shows nothing; a
  // buzz while one shows takes its place, so a flurry of hits shows one icon.
  if (buzz_) engine::Object::Destroy(buzz_.get());
  engine::GameObject* root = OverlayRoot("HostBuzz", kNoticeLayer);
  buzz_.Reset(root);
  engine::GameObject* icon = Widget(root, "Icon", {0, 0}, {56, 48});
  auto* rect = icon->GetComponent<engine::RectTransform>();
  rect->SetAnchors({1, 1}, {1, 1});
  rect->SetAnchoredPosition({-36, -32});
  icon->AddComponent<engine::Image>()->color = kPanelColor;
  const engine::Color light(0.87f, 0.9f, 0.95f, 1), dark(0.16f, 0.2f, 0.32f, 1);
  auto part = [icon](const char* name, engine::Vector2 pos, engine::Vector2 size, engine::Color colour) {
    Widget(icon, name, pos, size)->AddComponent<engine::Image>()->color = colour;
  };
  part("Body", {0, 0}, {20, 34}, light);
  part("Screen", {0, 1}, {14, 24}, dark);
  // The shake: one line each side for a short buzz, two for a long one.
  for (int side : {-1, 1}) {
    part(side < 0 ? "WaveL" : "WaveR", {side * 16.0f, 0}, {3, 14}, light);
    if (isLong) part(side < 0 ? "WaveL2" : "WaveR2", {side * 22.0f, 0}, {3, 8}, light);
  }
  engine::Object::Destroy(root, 0.5f);
}

void DesktopHostKit::ShowAdNotReadyNotice() {
  Record("notice");
  Note("广告还没有准备好");
}

void DesktopHostKit::Vibrate(bool isLong) {
  Record(isLong ? "vibrate:long" : "vibrate:short");
  Buzz(isLong);
}

void DesktopHostKit::InstallShortcut(const std::string& prompt) {
  Record("shortcut:" + prompt);
  Note(prompt + "（已添加到桌面）");
  shortcutInstalled_ = true;
}

namespace {
// The simulated host's keys live under their own prefix in the engine's store.
std::string HostKey(const std::string& key) { return "QuickGameHost/" + key; }
engine::KeyValueStore& Store() { return engine::Application::Current().GetOrAddService<engine::KeyValueStore>(); }
}  // namespace

int DesktopHostKit::SimulatedStorage::GetInt(const std::string& key, int defaultValue) {
  // A host's storage holds text, so a value someone wrote that is no integer reads as unset,
  // as the host's own parse would give it; the game goes on with its default.
  try {
    return Store().GetInt(HostKey(key), defaultValue);
  } catch (const engine::StorageError& e) {
    engine::Log::Warning(
        engine::Str("Host simulator: the stored \"", key, "\" is not an integer; read as unset (", e.what(), ")"));
    return defaultValue;
  }
}
void DesktopHostKit::SimulatedStorage::SetInt(const std::string& key, int value) {
  Store().SetInt(HostKey(key), value);
}
std::string DesktopHostKit::SimulatedStorage::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(HostKey(key), defaultValue);
}
void DesktopHostKit::SimulatedStorage::SetString(const std::string& key, const std::string& value) {
  Store().SetString(HostKey(key), value);
}

}  // namespace game
