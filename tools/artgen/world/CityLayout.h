#pragma once
// The city in the arena: where the item spawner plants trees and buildings and where the
// obstacles and NPCs stand, and the paving, lawns and pads that make those places read.
//
// The soldiers decide the plan. Each walks from its post straight to the south end of its road
// at (-17, 0, -10), then up the road to (-17, 0, 100), and strikes at whatever its probe (a ray
// 1.5 above its feet, 5 ahead) meets instead of walking on. So every post sees that road end
// along a clear line: the posts stand on a crescent round it at distinct bearings, far enough
// apart that no post's line passes another, with the fighters' plaza open inside it; one post
// stands at the far end of an avenue that runs from the road's end through the town; nothing
// solid stands on the road itself. Trees and buildings fill the north half, off those lines.
#include <filesystem>
#include <vector>

#include "../combat/SceneJson.h"

namespace combatgen::world::city {

// Where the soldiers' road begins.
inline constexpr double kLaneStartX = -17, kLaneStartZ = -10;

struct Post {
  double x, z, yaw;
};
struct Lot {
  double x, z;
  int build;  // the building template the lot is named by
};
struct Spot {
  double x, z;
};

std::vector<Post> Posts();
std::vector<Lot> Lots();
std::vector<Spot> TreeSpots();

// Paving, lawns and the posts' pads, for the arena template.
Obj Dressing();

// Writes ASSETS_DIR/Prefabs/Arena/ItemSpawner.json (its City with the points, the templates it
// places and the parents it places them under) and NPCSpawner.json (the NPC templates).
void WriteSpawners(const std::filesystem::path& assets);

}  // namespace combatgen::world::city
