#include "game/platform/kits/web/WebHostKit.h"

#include <charconv>
#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/HostBridge.h"

namespace game {

namespace {

engine::HostAdHandlers WebHostHandlers(AdEvents events) {
  return {std::move(events.onShown), std::move(events.onClose), std::move(events.onError), std::move(events.onLoad)};
}

// The page's host, when it carries a host's adapter, is the process's kit.
[[maybe_unused]] const bool kWebHostKitMaker = (SetHostKitMaker([]() -> std::unique_ptr<HostKit> {
                                                  if (!engine::HostBridge::Present()) return nullptr;
                                                  engine::Log::Info("Host kit: the host of this package");
                                                  return std::make_unique<WebHostKit>();
                                                }),
                                                true);

}  // namespace

void WebHostKit::Start(const std::string& appKey, std::function<void(int)> done) {
  engine::HostBridge::Start(appKey, std::move(done));
}
int WebHostKit::PlatformVersion() const { return engine::HostBridge::PlatformVersion(); }
std::string WebHostKit::AppId() const { return engine::HostBridge::AppId(); }
void WebHostKit::SetLoadingProgress(int progress) { engine::HostBridge::SetLoadingProgress(progress); }
void WebHostKit::ShowPerformanceOverlay() { engine::HostBridge::ShowPerformanceOverlay(); }
void WebHostKit::ExitGame() { engine::HostBridge::ExitGame(); }

void WebHostKit::ShowVideoAd(const std::string& unitId, AdEvents events) {
  engine::HostBridge::ShowVideoAd(unitId, WebHostHandlers(std::move(events)));
}
void WebHostKit::ShowInterstitialAd(const std::string& unitId, AdEvents events) {
  engine::HostBridge::ShowInterstitialAd(unitId, WebHostHandlers(std::move(events)));
}
int WebHostKit::CreateAd(AdKind kind, const std::string& unitId, AdEvents events) {
  return engine::HostBridge::CreateAd(AdKindName(kind), unitId, WebHostHandlers(std::move(events)));
}
void WebHostKit::ShowAd(int ad, std::function<void(const std::string&)> onError) {
  engine::HostBridge::ShowAd(ad, std::move(onError));
}
void WebHostKit::LoadAd(int ad) { engine::HostBridge::LoadAd(ad); }
void WebHostKit::DestroyAd(int ad) { engine::HostBridge::DestroyAd(ad); }
void WebHostKit::ShowAdNotReadyNotice() { engine::HostBridge::ShowAdNotReadyNotice(); }
void WebHostKit::Vibrate(bool isLong) { engine::HostBridge::Vibrate(isLong); }
void WebHostKit::HasShortcutInstalled(std::function<void(bool)> answer) {
  engine::HostBridge::HasShortcutInstalled(std::move(answer));
}
void WebHostKit::InstallShortcut(const std::string& prompt) { engine::HostBridge::InstallShortcut(prompt); }

int WebHostKit::HostStorage::GetInt(const std::string& key, int defaultValue) {
  const std::optional<std::string> text = engine::HostBridge::Stored(key);
  if (!text) return defaultValue;
  int value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) {
    engine::Log::Warning(
        engine::Str("Host storage: \"", key, "\" holds \"", *text, "\", not an integer; read as unset"));
    return defaultValue;
  }
  return value;
}
void WebHostKit::HostStorage::SetInt(const std::string& key, int value) {
  engine::HostBridge::Store(key, std::to_string(value));
}
std::string WebHostKit::HostStorage::GetString(const std::string& key, const std::string& defaultValue) {
  return engine::HostBridge::Stored(key).value_or(defaultValue);
}
void WebHostKit::HostStorage::SetString(const std::string& key, const std::string& value) {
  engine::HostBridge::Store(key, value);
}

}  // namespace game
