#pragma once
// What the screens call a mode: the menu's buttons and record, the end screen.
#include <string>

#include "game/data/IODataSetting.h"

namespace game {

// The short name of a mode's rules ("吃鸡", "限时", ...); "TODO" for the mode without rules.
std::string ModeName(TypeGameMode type);

}  // namespace game
