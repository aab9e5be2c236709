#pragma once
#include <filesystem>

namespace combatgen {

// Resource paths of the textures, as the templates name them.
namespace tex {
inline constexpr const char* kSlash0 = "Textures/Effects/Slash0";
inline constexpr const char* kSlash1 = "Textures/Effects/Slash1";
inline constexpr const char* kSlash2 = "Textures/Effects/Slash2";
inline constexpr const char* kSlash0Core = "Textures/Effects/Slash0Core";
inline constexpr const char* kSlash1Core = "Textures/Effects/Slash1Core";
inline constexpr const char* kSlash2Core = "Textures/Effects/Slash2Core";
inline constexpr const char* kRing = "Textures/Effects/Ring";
inline constexpr const char* kGlow = "Textures/Effects/Glow";
inline constexpr const char* kBeam = "Textures/Effects/Beam";
inline constexpr const char* kPlusRise = "Textures/Effects/PlusRise";
inline constexpr const char* kStar = "Textures/Effects/Star";
inline constexpr const char* kClaw = "Textures/Effects/Claw";
inline constexpr const char* kBolt = "Textures/Effects/Bolt";
inline constexpr const char* kCrack = "Textures/Effects/Crack";
inline constexpr const char* kWind = "Textures/Effects/Wind";
inline constexpr const char* kSwirl = "Textures/Effects/Swirl";
inline constexpr const char* kNova = "Textures/Effects/Nova";
inline constexpr const char* kRune = "Textures/Effects/Rune";
inline constexpr const char* kGround = "Textures/Arena/Ground";
inline constexpr const char* kPlaza = "Textures/Arena/Plaza";
inline constexpr const char* kGrass = "Textures/Arena/Grass";
inline constexpr const char* kRoad = "Textures/Arena/Road";
inline constexpr const char* kWall = "Textures/Arena/Wall";
inline constexpr const char* kRoofTiles = "Textures/Arena/RoofTiles";
inline constexpr const char* kBanner = "Textures/Arena/Banner";
}  // namespace tex

// Paints every texture above into ASSETS_DIR/Textures.
void WriteCombatTextures(const std::filesystem::path& assets);

}  // namespace combatgen
