#pragma once
// The development aids reachable from `arena --debug NAME`, never from the game's screens.
#include <string>

namespace game {

// Runs one aid; false (with a logged error) when it could not run.
bool RunDebugAid(const std::string& name);

}  // namespace game
