#include "engine/ui/Sprite.h"

#include <climits>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

// Static functions only, so another module using stb_image cannot clash with these.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  if (width <= 0 || height <= 0 || pixels_.size() != static_cast<size_t>(width) * height * 4)
    throw AssetError(Str("a sprite of ", width, " x ", height, " needs ", static_cast<long long>(width) * height * 4,
                         " bytes of RGBA, got ", pixels_.size()));
}

std::shared_ptr<Sprite> Sprite::Decode(const std::string& bytes, const std::string& what) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw AssetError(Str(what, ": too large for a picture"));
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (!data) throw AssetError(Str(what, ": not a readable PNG picture (", stbi_failure_reason(), ")"));
  std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Sprite>(w, h, std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::LoadAsset(AssetStore&, const std::string& file) {
  return Decode(AssetStore::ReadFile(file), file);
}

}  // namespace engine
