#pragma once
// The main menu's scene ("Scenes/FrameStart"), laid out in code so that its panels share one
// grid and one look, and the templates it and the end scene use: the leaderboard row, the
// message pop-up and the stand-in role model.
#include <filesystem>

namespace artgen {

void WriteMenuScene(const std::filesystem::path& assets);

}  // namespace artgen
