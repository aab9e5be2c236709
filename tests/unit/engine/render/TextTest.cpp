#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/FontAtlas.h"
#include "engine/render/Utf8.h"

using namespace engine;

namespace {

const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST(Utf8, DecodesAndMarksBrokenBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
      {"x\xC3\xA9", U"x\u00E9"},
      {"\xF0\x9F\x8E\xAE", U"\U0001F3AE"},
      {"\xE4\xBD", U"\uFFFD\uFFFD"},            // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

// How much of the glyph's box is ink.
float InkShare(const FontAtlas& font, const Glyph& g) {
  int ink = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (font.atlas().pixels[((g.atlasY + y) * FontAtlas::kAtlasSize + g.atlasX + x) * 4 + 3] > 128) ++ink;
  const int area = g.width * g.height;
  return area > 0 ? static_cast<float>(ink) / area : 0.0f;
}

TEST(FontAtlas, RasterisesChineseGlyphsOnFirstUse) {
  FontAtlas font(kDefaultFont, 0);
  // A new atlas is new from top to bottom.
  const FontAtlas::Rows fresh = font.TakeChangedRows();
  EXPECT_EQ(fresh.first, 0);
  EXPECT_EQ(fresh.last, FontAtlas::kAtlasSize);
  EXPECT_TRUE(font.TakeChangedRows().empty());
  const Glyph& ni = font.GetGlyph(U'你', 32);
  // Only the glyph's rows are new.
  const FontAtlas::Rows rows = font.TakeChangedRows();
  EXPECT_EQ(rows.first, ni.atlasY);
  EXPECT_EQ(rows.last, ni.atlasY + ni.height);
  // A full-width character about as wide as the line is tall, with strokes and gaps.
  EXPECT_GE(ni.width, 20);
  EXPECT_GE(ni.height, 20);
  EXPECT_GT(ni.advance, 32 * 0.75f);
  EXPECT_LT(ni.advance, 32 * 1.05f);
  const float ink = InkShare(font, ni);
  EXPECT_GT(ink, 0.15f);
  EXPECT_LT(ink, 0.7f);
  // The second time it comes from the cache, and nothing changes.
  EXPECT_EQ(&font.GetGlyph(U'你', 32), &ni);
  EXPECT_TRUE(font.TakeChangedRows().empty());
  // Another size is another glyph.
  EXPECT_GT(font.GetGlyph(U'你', 64).height, ni.height);
  // A space takes room but no pixels.
  const Glyph& space = font.GetGlyph(U' ', 32);
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advance, 0);
}

TEST(FontAtlas, StartsOverWhenFull) {
  FontAtlas font(kDefaultFont, 0);
  font.TakeChangedRows();
  // Large glyphs of many characters fill the 1024×1024 atlas after a few hundred; starting
  // over changes all of it, to be sent again whole.
  bool startedOver = false;
  char32_t c = 0x4E00;
  for (; c < 0x4E00 + 600 && !startedOver; ++c) {
    font.GetGlyph(c, 120);
    const FontAtlas::Rows rows = font.TakeChangedRows();
    startedOver = rows.first == 0 && rows.last == FontAtlas::kAtlasSize;
  }
  EXPECT_TRUE(startedOver);
  const Glyph& g = font.GetGlyph(c, 120);
  EXPECT_LE(g.atlasX + g.width, FontAtlas::kAtlasSize);
  EXPECT_LE(g.atlasY + g.height, FontAtlas::kAtlasSize);
  EXPECT_GT(InkShare(font, g), 0.05f);
}

TEST(FontAtlas, AMissingFontNamesTheFileAndTheSetting) {
  try {
    FontAtlas font("/nonexistent/font.ttf", 0);
    FAIL();
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("/nonexistent/font.ttf"), std::string::npos) << what;
    EXPECT_NE(what.find("ARENA_FONT"), std::string::npos) << what;
  }
}

}  // namespace
