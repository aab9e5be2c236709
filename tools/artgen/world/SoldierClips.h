#pragma once
// The soldiers' animation controllers: their states, the parameters the soldier sets and the
// events its strikes, shots and recoveries come from.
#include <filesystem>

#include "../combat/FighterPose.h"

namespace combatgen::world {

inline constexpr const char* kMeleeController = "Animations/World/SoldierMelee";
inline constexpr const char* kShooterController = "Animations/World/SoldierShooter";

// How a soldier stands before any clip runs (the template's pose).
Pose SoldierRest(bool shooter);

// Writes both controllers.
void WriteSoldierControllers(const std::filesystem::path& assets);

}  // namespace combatgen::world
