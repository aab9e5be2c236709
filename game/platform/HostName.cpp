#include "game/platform/HostName.h"

#include "game/boot/BuildSettings.h"
#include "game/boot/FrameInit.h"

namespace game {

std::string CurrentPlatformType() {
  if (FrameInit* frame = FrameInit::Instance()) return frame->PlatformType;
  return BuildSettings::Current().PlatformType();
}

}  // namespace game
