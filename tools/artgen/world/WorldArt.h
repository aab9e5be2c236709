#pragma once
// The arena's inhabitants besides the fighters: trees, buildings, glass and obstacles (the
// items), soldiers, tanks, helicopters and towers (the NPCs), the bullet they fire, their
// effects and animations, and the city's points where the spawners place them.
#include <filesystem>

namespace combatgen::world {

// Resource paths of the templates, as the spawners name them.
namespace res {
inline constexpr const char* kTree = "Prefabs/Items/Tree";
// Indexed by the number a build point is named by.
inline constexpr const char* kBuilds[] = {"Prefabs/Items/Build0", "Prefabs/Items/Build1", "Prefabs/Items/Build2",
                                          "Prefabs/Items/Build3", "Prefabs/Items/Build4"};
inline constexpr int kBuildCount = 5;
inline constexpr int kGlassBuild = 4;
// 0: the launcher (throws up), 1: the stomper (strikes).
inline constexpr const char* kObstacles[] = {"Prefabs/Items/Obs0", "Prefabs/Items/Obs1"};
// Template 0 hovers: it is the one the NPC spawner raises by 2.
inline constexpr const char* kNpcs[] = {"Prefabs/NPC/Heli", "Prefabs/NPC/Tank", "Prefabs/NPC/Tower",
                                        "Prefabs/NPC/SoldierMelee", "Prefabs/NPC/SoldierShooter"};
inline constexpr int kNpcCount = 5;
inline constexpr const char* kBullet0 = "Prefab/Bullet/0";
inline constexpr const char* kBulletBurst = "Prefabs/Effects/BulletBurst";
}  // namespace res

// The items' templates and the obstacles' animations.
void WriteItems(const std::filesystem::path& assets);
// The NPCs' templates and the soldiers' animation controllers.
void WriteNpcs(const std::filesystem::path& assets);
// Bullet 0 and its burst.
void WriteBullets(const std::filesystem::path& assets);

}  // namespace combatgen::world
