#pragma once
#include <filesystem>

namespace combatgen {

// Writes ASSETS_DIR/Animations/Combat/Fighter.json: the one controller of every fighter.
void WriteFighterController(const std::filesystem::path& assets);

}  // namespace combatgen
