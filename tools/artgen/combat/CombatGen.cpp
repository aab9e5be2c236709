// arena-combatgen: writes the fight's art into an assets folder: the textures of the arena
// and the effects, the eight fighter bodies, the fighters' animation controller, the arena
// with its spawn points, and the arena's other inhabitants (world/): trees, buildings, glass,
// obstacles, soldiers, vehicles, towers, the bullet, their effects and animations, and the
// city's points in the item and NPC spawners.
//
//   arena-combatgen ASSETS_DIR
#include <filesystem>
#include <iostream>

#include "../world/CityLayout.h"
#include "../world/WorldArt.h"
#include "../world/WorldEffects.h"
#include "../world/WorldTextures.h"
#include "ArenaLayout.h"
#include "CombatTextures.h"
#include "FighterBodies.h"
#include "FighterController.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: arena-combatgen ASSETS_DIR\n";
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  combatgen::WriteCombatTextures(assets);
  combatgen::WriteFighterBodies(assets);
  combatgen::WriteFighterController(assets);
  combatgen::WriteArena(assets);
  combatgen::WriteWorldTextures(assets);
  combatgen::world::WriteEffectControllers(assets);
  combatgen::world::WriteItems(assets);
  combatgen::world::WriteNpcs(assets);
  combatgen::world::WriteBullets(assets);
  combatgen::world::city::WriteSpawners(assets);
  std::cout << "arena-combatgen: wrote the fight's art under " << assets << "\n";
  return 0;
}
