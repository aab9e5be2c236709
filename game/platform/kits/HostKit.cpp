#include "game/platform/kits/HostKit.h"

#include <charconv>
#include <memory>

#include "engine/core/ProcessState.h"
#include "game/boot/BuildSettings.h"
#include "game/platform/kits/DesktopHostKit.h"

namespace game {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Video:
      return "video";
    case AdKind::Banner:
      return "banner";
    case AdKind::BoxPortal:
      return "box";
    case AdKind::Custom:
      return "custom";
    case AdKind::Interstitial:
      return "interstitial";
  }
  return "advert";
}

std::string AdRequest(const char* verb, const LastingAd& ad) {
  return std::string(verb) + ":" + AdKindName(ad.kind) + ":" + ad.unitId;
}

namespace {
std::unique_ptr<HostKit>& Slot() {
  static std::unique_ptr<HostKit> kit;
  return kit;
}
std::function<std::unique_ptr<HostKit>()>& HostKitMakerSlot() {
  static std::function<std::unique_ptr<HostKit>()> maker;
  return maker;
}
ARENA_PROCESS_RESET("the host kit") { Slot().reset(); }
}  // namespace

HostKit& CurrentHostKit() {
  if (!Slot() && HostKitMakerSlot()) Slot() = HostKitMakerSlot()();
  if (!Slot()) {
    int version = -1;
    const std::string& setting = BuildSettings::Current().Get("HostVersion");
    std::from_chars(setting.data(), setting.data() + setting.size(), version);
    Slot() = std::make_unique<DesktopHostKit>(version, BuildSettings::Current().wxid());
  }
  return *Slot();
}
void SetHostKit(std::unique_ptr<HostKit> kit) { Slot() = std::move(kit); }
void SetHostKitMaker(std::function<std::unique_ptr<HostKit>()> maker) { HostKitMakerSlot() = std::move(maker); }

}  // namespace game
