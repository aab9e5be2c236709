#include "engine/render/FontAtlas.h"

// The implementation comes from Debian's libstb.
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

namespace engine {

struct FontAtlas::Face {
  std::string bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float Scale(int pixelHeight) const { return stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight)); }
};

FontAtlas::FontAtlas(const std::string& file, int face) : face_(std::make_unique<Face>()), file_(file) {
  try {
    face_->bytes = AssetStore::ReadFile(file);
  } catch (const std::exception&) {
    throw std::runtime_error("cannot read the font " + file +
                             " (install fonts-wqy-microhei, or set ARENA_FONT to a .ttf/.ttc)");
  }
  const auto* data = reinterpret_cast<const unsigned char*>(face_->bytes.data());
  const int offset = stbtt_GetFontOffsetForIndex(data, face);
  if (offset < 0 || !stbtt_InitFont(&face_->info, data, offset))
    throw std::runtime_error("the font " + file + " has no readable face " + std::to_string(face));
  stbtt_GetFontVMetrics(&face_->info, &face_->ascent, &face_->descent, &face_->lineGap);
  atlas_.width = atlas_.height = kAtlasSize;
  Reset();
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::Reset() {
  // White everywhere: the alpha is the glyph, the colour comes from the text.
  atlas_.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 255);
  for (size_t i = 3; i < atlas_.pixels.size(); i += 4) atlas_.pixels[i] = 0;
  for (int y = 0; y < kSolidBlock; ++y)
    for (int x = 0; x < kSolidBlock; ++x) atlas_.pixels[(static_cast<size_t>(y) * kAtlasSize + x) * 4 + 3] = 255;
  glyphs_.clear();
  shelfX_ = kSolidBlock + 1;
  shelfY_ = 0;
  shelfHeight_ = kSolidBlock;
  changed_ = {0, kAtlasSize};
}

FontAtlas::Rows FontAtlas::TakeChangedRows() { return std::exchange(changed_, Rows{}); }

float FontAtlas::LineHeight(int pixelHeight) const {
  return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->Scale(pixelHeight);
}

float FontAtlas::Ascent(int pixelHeight) const { return static_cast<float>(face_->ascent) * face_->Scale(pixelHeight); }

float FontAtlas::Kerning(char32_t a, char32_t b, int pixelHeight) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a), static_cast<int>(b))) *
         face_->Scale(pixelHeight);
}

const Glyph& FontAtlas::GetGlyph(char32_t codepoint, int pixelHeight) {
  pixelHeight = std::clamp(pixelHeight, 1, 256);
  auto key = std::make_pair(codepoint, pixelHeight);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const float scale = face_->Scale(pixelHeight);
  int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
  if (index == 0 && codepoint > 0x20) index = stbtt_FindGlyphIndex(&face_->info, 0xFFFD);
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &lsb);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.advance = static_cast<float>(advance) * scale;
  g.offsetX = static_cast<float>(x0);
  g.offsetY = static_cast<float>(y0);
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    // Shelf packing with a pixel of air between glyphs so linear filtering stays clean.
    if (shelfX_ + w + 1 > kAtlasSize) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
      Log::Info(Str("Font atlas of ", file_, " is full: starting it over"));
      Reset();
      return GetGlyph(codepoint, pixelHeight);
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), w, h, w, scale, scale, index);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        atlas_.pixels[((static_cast<size_t>(shelfY_) + y) * kAtlasSize + shelfX_ + x) * 4 + 3] = coverage[y * w + x];
    g.atlasX = shelfX_;
    g.atlasY = shelfY_;
    g.width = w;
    g.height = h;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    changed_ = changed_.empty() ? Rows{shelfY_, shelfY_ + h}
                                : Rows{std::min(changed_.first, shelfY_), std::max(changed_.last, shelfY_ + h)};
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
