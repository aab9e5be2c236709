#pragma once
// The pictures of the arena's inhabitants, painted like the fight's (combat/CombatTextures.h):
// each a few lines of maths over its texture coordinates.
#include <filesystem>

namespace combatgen {

namespace tex {
inline constexpr const char* kWindow = "Textures/World/Window";
inline constexpr const char* kDoor = "Textures/World/Door";
inline constexpr const char* kPlaster = "Textures/World/Plaster";
inline constexpr const char* kCrate = "Textures/World/Crate";
inline constexpr const char* kAwning = "Textures/World/Awning";
inline constexpr const char* kHazard = "Textures/World/Hazard";
inline constexpr const char* kGlassPane = "Textures/World/Glass";
inline constexpr const char* kPad = "Textures/World/Pad";
inline constexpr const char* kEmblem = "Textures/World/Emblem";
inline constexpr const char* kLaunch = "Textures/World/Launch";
}  // namespace tex

// Paints every texture above into ASSETS_DIR/Textures/World.
void WriteWorldTextures(const std::filesystem::path& assets);

}  // namespace combatgen
