#include "game/platform/Vibration.h"

#include <map>

#include "game/platform/HostName.h"

namespace game {

namespace {
std::map<std::string, Vibration::Vibrate>& ByHost() {
  static std::map<std::string, Vibration::Vibrate> byHost;
  return byHost;
}

void VibrateOnThisHost(bool isLong) {
  auto it = ByHost().find(CurrentPlatformType());
  if (it != ByHost().end() && it->second) it->second(isLong);
}
}  // namespace

void Vibration::Short() { VibrateOnThisHost(false); }
void Vibration::Long() { VibrateOnThisHost(true); }

void Vibration::SetForHost(const std::string& platformType, Vibrate vibrate) {
  if (vibrate)
    ByHost()[platformType] = std::move(vibrate);
  else
    ByHost().erase(platformType);
}

}  // namespace game
