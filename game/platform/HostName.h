#pragma once
// The host this run serves: the boot object's PlatformType, or the build setting before the
// boot object exists.
#include <string>

namespace game {

std::string CurrentPlatformType();

}  // namespace game
