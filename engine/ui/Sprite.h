#pragma once
// A picture for the interface: decoded RGBA pixels, loaded by resource path from a PNG
// ("UI/Role/Head_0" -> assets/UI/Role/Head_0.png). The renderer turns it into a texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetStore;

class Sprite : public Asset {
 public:
  // Rows from the top of the picture down, 4 bytes (R, G, B, A) per pixel.
  Sprite(int width, int height, std::vector<std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  static std::vector<std::string> Extensions() { return {".png"}; }
  // Throws AssetError naming the file when it is not a readable picture.
  static std::shared_ptr<Sprite> LoadAsset(AssetStore& store, const std::string& file);
  // Decodes PNG bytes; `what` names the source in the error.
  static std::shared_ptr<Sprite> Decode(const std::string& bytes, const std::string& what);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
