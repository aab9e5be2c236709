#pragma once
// The main menu's pictures: panel and button frames (drawn for slicing), icons, the mode
// emblems, the gift wheel, the check-in cards, the division badges, stars, coins and the
// stage the role stands on.
#include <filesystem>

#include "ArtKit.h"

namespace artgen {

void WriteMenuArt(Font& font, const std::filesystem::path& assets);

}  // namespace artgen
