#include "game/platform/kits/HostKit.h"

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

}  // namespace game
