/*
 * Reads single pixels out of a picture and saves it as a PNG through stb, relying on pixels
 * holding four bytes for each of its width times height.
 */
#include "engine/render/RgbaImage.h"

// The implementation comes from Debian's libstb, so no file here defines it.
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace engine {

Color RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void RgbaImage::WritePng(const std::string& file) const {
  if (width <= 0 || height <= 0) throw std::runtime_error("cannot write " + file + ": the picture is empty");
  // The last argument is the row stride in bytes: rows lie packed, without padding.
  if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4))
    throw std::runtime_error("cannot write the picture " + file);
}

}  // namespace engine
