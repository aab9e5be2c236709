// arena-combatgen: writes the fight's art into an assets folder: the textures of the arena
// and the effects, the eight fighter bodies, the fighters' animation controller, and the
// arena with its spawn points.
//
//   arena-combatgen ASSETS_DIR
#include <filesystem>
#include <iostream>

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
  std::cout << "arena-combatgen: wrote the fight's art under " << assets << "\n";
  return 0;
}
