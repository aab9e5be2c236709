#pragma once
// A picture in memory as RGBA pixels (8 bits a channel, first row at the top): captured
// frames and screenshots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows from the top

  // The pixel at column x, row y counted from the top; clear outside the picture.
  Color At(int x, int y) const;
  // Writes a PNG; throws std::runtime_error naming the file when it cannot.
  void WritePng(const std::string& file) const;
};

}  // namespace engine
