#pragma once
#include <filesystem>

#include "SceneJson.h"

namespace combatgen {

// The fighters' physics body: light enough that the knock-back forces show, heavy enough that
// a jump stays a hop (the figures are measured by the fighter body tests).
inline constexpr double kFighterMass = 2.5;
inline constexpr double kFighterDrag = 0.5;

// The role's colour for its effects, by role index.
Rgba RoleAccent(int role);

// Writes ASSETS_DIR/Prefabs/Combat/RoleBody0.json .. RoleBody7.json.
void WriteFighterBodies(const std::filesystem::path& assets);

}  // namespace combatgen
