#pragma once
// Glyphs of one font rasterised as they are first needed into one atlas picture (white
// pixels whose alpha is the glyph's coverage), and the metrics to lay text out with.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/RgbaImage.h"

namespace engine {

struct Glyph {
  // Where the glyph's pixels are in the atlas; zero size for blanks.
  int atlasX = 0, atlasY = 0, width = 0, height = 0;
  // From the pen position on the baseline to the bitmap's top-left corner, y down.
  float offsetX = 0, offsetY = 0;
  float advance = 0;
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 1024;
  // The top-left corner of the atlas is this many pixels of opaque white, so plain colour
  // shapes can share the texts' texture (and their draw call).
  static constexpr int kSolidBlock = 4;

  // Reads a .ttf, .otf or .ttc file (face `face` of a collection); throws std::runtime_error
  // naming the file when it cannot.
  FontAtlas(const std::string& file, int face);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of a code point at a pixel height (the height of a line of text), rasterised
  // on first use. Characters the font lacks get its replacement glyph.
  const Glyph& GetGlyph(char32_t codepoint, int pixelHeight);
  // Baseline-to-baseline distance and the ascent above the baseline at a pixel height.
  float LineHeight(int pixelHeight) const;
  float Ascent(int pixelHeight) const;
  float Kerning(char32_t a, char32_t b, int pixelHeight) const;

  const RgbaImage& atlas() const { return atlas_; }
  // The rows of the atlas picture that changed since the last call, [first, last) (none when
  // first == last): those of new glyphs, or all of it when a full atlas started over. A
  // texture of the atlas is sent only those.
  struct Rows {
    int first = 0, last = 0;
    bool empty() const { return first >= last; }
  };
  Rows TakeChangedRows();
  const std::string& file() const { return file_; }

 private:
  struct Face;
  void Reset();
  std::unique_ptr<Face> face_;
  std::string file_;
  RgbaImage atlas_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  Rows changed_;
};

}  // namespace engine
