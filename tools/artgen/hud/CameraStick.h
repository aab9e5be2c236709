#pragma once
// The camera stick's face (IOFrameUI/Game/joyCamera): the round pad of the stick that turns
// the view, marked with two arrows running round it so that it reads as turning, not moving.
#include <filesystem>

namespace artgen {

// Writes DIR/joyCamera.png.
void WriteCameraStick(const std::filesystem::path& dir);

}  // namespace artgen
