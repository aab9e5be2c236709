#pragma once

namespace game {

// What the message pop-up announces.
enum class TypeMessage { Coin = 0, RoleUnlock = 1, UpDiv = 2, DeDiv = 3, RoleUpgrade = 4 };

}  // namespace game
