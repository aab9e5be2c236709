#pragma once
// The arena: a walled field of sandstone with a mosaic plaza where the fighters meet, the
// soldiers' road down its west side, towers at the corners, and hills, woods and mountains
// beyond the walls.
#include <filesystem>

namespace combatgen::arena {

// Inside of the walls, in world units. The soldiers' road runs along x = kLaneX from z = -10
// to 100; the plaza is a circle round the origin.
inline constexpr double kMinX = -24, kMaxX = 24, kMinZ = -16, kMaxZ = 104;
inline constexpr double kLaneX = -17;
inline constexpr double kPlazaRadius = 10;

}  // namespace combatgen::arena

namespace combatgen {

// Writes ASSETS_DIR/Prefabs/Arena/Arena.json and PlayerSpawner.json.
void WriteArena(const std::filesystem::path& assets);

}  // namespace combatgen
