#pragma once
// The skill icons (IOFrameUI/Skill/1..8): one symbol per skill of what it does in the arena,
// in the colour of its effects, all in the same round frame. The HUD tints an icon grey while
// its skill cools down or is locked and writes the seconds over it, so the symbols keep to
// the middle and the frame stays dark enough for white figures.
#include <filesystem>

namespace artgen {

// The number of icons written, one per skill of the reference settings, in their order.
inline constexpr int kSkillIconCount = 8;

// Writes DIR/1.png .. DIR/8.png.
void WriteSkillIcons(const std::filesystem::path& dir);

}  // namespace artgen
