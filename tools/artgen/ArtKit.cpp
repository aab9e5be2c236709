/*
 * Draws shapes and text into an RGBA pixel buffer and writes it out as PNG. Shapes and glyphs are
 * turned into a coverage per pixel, which Blend uses to lay the colour over what is already there.
 * Circles, rings and rounded rectangles take their coverage from the distance between the pixel's
 * centre and the edge, while polygons and lines, and the sectors and stars built on polygons,
 * count sample points. Since each call draws over the earlier ones, pictures are built from back
 * to front, and ClipToCircle cuts only what was drawn before it.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace artgen {

// Positive k scales the channel down and negative k moves it towards 255, leaving alpha alone. For
// 200, k = 0.25 gives 150 and k = -0.25 gives 213 (200 + 55 × 0.25, truncated). The clamp holds
// the result in range when |k| exceeds 1.
Rgba Rgba::Shade(float k) const {
  auto mix = [k](std::uint8_t v) {
    float t = k >= 0 ? v * (1 - k) : v + (255 - v) * -k;
    return static_cast<std::uint8_t>(std::clamp(t, 0.0f, 255.0f));
  };
  return {mix(r), mix(g), mix(b), a};
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}

// Source-over blending on colours that aren't premultiplied. Pixels off the canvas and coverage of
// zero or less are ignored and coverage above 1 counts as 1, so the shapes pass raw distances
// without clipping them.
void Canvas::Blend(int x, int y, Rgba c, float cover) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || cover <= 0) return;
  Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
  float a = (c.a / 255.0f) * std::fmin(cover, 1.0f);
  float da = d.a / 255.0f;
  float oa = a + da * (1 - a);
  auto mix = [&](std::uint8_t s, std::uint8_t t) {
    // Dividing by the resulting alpha keeps colours whole on a transparent ground: white at half
    // cover stays 255 with alpha 127, without a dark fringe. Over opaque black it gives 127 with
    // alpha 255. The test avoids dividing by zero when both are transparent.
    return static_cast<std::uint8_t>(oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0);
  };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(oa * 255)};
}

// Replaces the pixels, alpha included, rather than blending over them.
void Canvas::Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

namespace {
// Signed distance to the edge, negative inside: the point is clamped to the rectangle shrunk by r,
// and r is taken off the distance between the two. For a 100 × 40 box at the origin with r = 10,
// (5, 5) gives 7.07 - 10 = -2.93 and the corner (0, 0) gives 4.14. The value bottoms out at -r.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
  float cx = std::fmax(x + r, std::fmin(px, x + w - r));
  float cy = std::fmax(y + r, std::fmin(py, y + h - r));
  return std::hypot(px - cx, py - cy) - r;
}
}  // namespace

void Canvas::RoundRect(float inset, float radius, Rgba c) {
  RoundRectAt(inset, inset, w_ - 2 * inset, h_ - 2 * inset, radius, c);
}

void Canvas::RoundRectAt(float x, float y, float w, float h, float radius, Rgba c) {
  RoundRectGradient(x, y, w, h, radius, c, c);
}

// The loops cover the box and a margin for the soft edge, cut to the canvas. Coverage is 0.5 - d:
// half when the pixel's centre lies on the edge, none from half a pixel outside.
void Canvas::RoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
  for (int yy = std::max(0, static_cast<int>(y) - 1); yy < std::min(h_, static_cast<int>(y + h) + 2); ++yy)
    for (int xx = std::max(0, static_cast<int>(x) - 1); xx < std::min(w_, static_cast<int>(x + w) + 2); ++xx) {
      float d = RoundRectDistance(xx + 0.5f, yy + 0.5f, x, y, w, h, radius);
      // The clamp gives margin rows the end colours, and the floor of 1 avoids dividing by a zero
      // height.
      float t = std::clamp((yy + 0.5f - y) / std::max(1.0f, h), 0.0f, 1.0f);
      auto lerp = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
      Blend(xx, yy, {lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)},
            0.5f - d);
    }
}

void Canvas::RoundRectFrame(float x, float y, float w, float h, float radius, float thickness, Rgba c) {
  for (int yy = std::max(0, static_cast<int>(y) - 1); yy < std::min(h_, static_cast<int>(y + h) + 2); ++yy)
    for (int xx = std::max(0, static_cast<int>(x) - 1); xx < std::min(w_, static_cast<int>(x + w) + 2); ++xx) {
      float outer = RoundRectDistance(xx + 0.5f, yy + 0.5f, x, y, w, h, radius);
      float inner = RoundRectDistance(xx + 0.5f, yy + 0.5f, x + thickness, y + thickness, w - 2 * thickness,
                                      h - 2 * thickness, std::fmax(0.0f, radius - thickness));
      // A pixel must be inside the outer edge and outside the inner one, so the smaller coverage
      // counts. With radius 10 and thickness 3, the middle of a large box has an inner distance of
      // -7 and gets nothing.
      Blend(xx, yy, c, std::fmin(0.5f - outer, inner + 0.5f));
    }
}

void Canvas::Circle(float cx, float cy, float r, Rgba c) {
  for (int y = std::max(0, static_cast<int>(cy - r) - 1); y < std::min(h_, static_cast<int>(cy + r) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r) - 1); x < std::min(w_, static_cast<int>(cx + r) + 2); ++x)
      Blend(x, y, c, r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f);
}

// The smaller of the two edges' coverages wins. With radii 10 and 6, a distance of 8 is fully
// covered, 6 is half covered and 3 comes out negative, which Blend ignores.
void Canvas::Ring(float cx, float cy, float rOuter, float rInner, Rgba c) {
  for (int y = std::max(0, static_cast<int>(cy - rOuter) - 1); y < std::min(h_, static_cast<int>(cy + rOuter) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rOuter) - 1); x < std::min(w_, static_cast<int>(cx + rOuter) + 2);
         ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      Blend(x, y, c, std::fmin(rOuter - d + 0.5f, d - rInner + 0.5f));
    }
}

// The box must enclose the shape, as nothing outside it is sampled. Each pixel is blended once
// with its share of 16 samples, 8 hits giving 0.5, so a translucent shape doesn't darken where its
// own parts overlap.
template <class Inside>
void Canvas::Cover(float x0, float y0, float x1, float y1, Rgba c, Inside inside) {
  for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
       ++y)
    for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
         ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++n;
      if (n) Blend(x, y, c, n / 16.0f);
    }
}

void Canvas::Polygon(const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Point& p : pts) {
    x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x), y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
  }
  Cover(x0, y0, x1, y1, c, [&](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Point &a = pts[i], &b = pts[j];
      // Counts the edges crossed to the right of the sample; an odd count is inside. Comparing
      // both ends with the same `>` counts a shared vertex consistently and skips horizontal
      // edges, so the division never meets a zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

void Canvas::Line(Point a, Point b, float width, Rgba c) {
  const float r = width / 2;
  Cover(std::fmin(a.x, b.x) - r, std::fmin(a.y, b.y) - r, std::fmax(a.x, b.x) + r, std::fmax(a.y, b.y) + r, c,
        [&](float x, float y) {
          float dx = b.x - a.x, dy = b.y - a.y;
          float len2 = dx * dx + dy * dy;
          // Clamping to the segment makes the round ends: from (0, 0) to (10, 0) at width 4, a
          // sample at (12, 0) is measured from (10, 0) and is just inside. Equal end points give a
          // disc.
          float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
          return std::hypot(x - (a.x + dx * t), y - (a.y + dy * t)) <= r;
        });
}

void Canvas::Sector(float cx, float cy, float r, float a0, float a1, Rgba c) {
  std::vector<Point> pts{{cx, cy}};
  // About one chord per 3 degrees: 90 degrees give 30 steps, and very narrow slices still get 2.
  const int steps = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 3));
  for (int i = 0; i <= steps; ++i) {
    float a = (a0 + (a1 - a0) * i / steps) * static_cast<float>(M_PI) / 180;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  Polygon(pts, c);
}

void Canvas::Star(float cx, float cy, float rOuter, float rInner, Rgba c) {
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is straight up because y grows downwards, and alternates outer
    // and inner points 36 degrees apart.
    float a = (-90 + 36 * i) * static_cast<float>(M_PI) / 180;
    float r = i % 2 ? rInner : rOuter;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  Polygon(pts, c);
}

void Canvas::Paste(const Canvas& other, int x, int y) {
  for (int yy = 0; yy < other.h_; ++yy)
    for (int xx = 0; xx < other.w_; ++xx) {
      Rgba c = other.px_[static_cast<size_t>(yy * other.w_ + xx)];
      // The source alpha goes in as coverage, which Blend multiplies in just the same. Parts
      // beyond this canvas are dropped there, so x and y may be negative.
      Blend(x + xx, y + yy, {c.r, c.g, c.b, 255}, c.a / 255.0f);
    }
}

void Canvas::ClipToCircle(float cx, float cy, float r) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // Existing alpha is scaled rather than replaced, so pixels that were already translucent
      // stay so; colour channels are untouched.
      float keep = std::clamp(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.0f, 1.0f);
      Rgba& p = px_[static_cast<size_t>(y * w_ + x)];
      p.a = static_cast<std::uint8_t>(p.a * keep);
    }
}

bool Canvas::Save(const fs::path& file) const {
  fs::create_directories(file.parent_path());
  // Rows are w_ * 4 bytes apart, which relies on Rgba being four bytes in r, g, b, a order.
  return stbi_write_png(file.string().c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
}

namespace {
// The lead byte gives the sequence's length and its top bits, and each following byte adds six
// more. E4 B8 AD has length 3 and becomes 4, then 0x138, then 0x4E2D. The input must be valid
// UTF-8, as malformed bytes aren't reported.
std::vector<std::uint32_t> Utf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}
}  // namespace

Font::Font(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), {});
  // stb_truetype keeps a pointer into data_, so the bytes must stay in place while info_ is used.
  // A missing file leaves data_ empty and ok_ false before stb reads anything; callers need ok()
  // before measuring or drawing. Index 0 picks the first face of a collection.
  ok_ = !data_.empty() &&
        stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()),
                       stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(data_.data()), 0));
}

// Adds up the advances without kerning, just as DrawAt steps along, so the centring matches what
// is drawn.
float Font::Width(const std::string& text, float px) {
  float scale = stbtt_ScaleForPixelHeight(&info_, px);
  float width = 0;
  for (auto cp : Utf8(text)) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &adv, &lsb);
    width += adv * scale;
  }
  return width;
}

void Font::DrawCentered(Canvas& cv, const std::string& text, float px, Rgba colour) {
  DrawAt(cv, text, px, colour, cv.w() / 2.0f, cv.h() / 2.0f);
}

void Font::DrawAt(Canvas& cv, const std::string& text, float px, Rgba colour, float cx, float cy) {
  float scale = stbtt_ScaleForPixelHeight(&info_, px);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
  float x = cx - Width(text, px) / 2;
  // Descent is negative and y grows downwards. With ascent 800, descent -200, scale 0.05 and cy
  // 50, the baseline is 65 and the text spans 25 to 75, centred on 50.
  float baseline = cy + (ascent + descent) * scale / 2;
  for (auto cp : Utf8(text)) {
    int adv, lsb, x0, y0, x1, y1;
    stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &adv, &lsb);
    stbtt_GetCodepointBitmapBox(&info_, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but x still advances below.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> bmp(static_cast<size_t>(gw * gh));
      stbtt_MakeCodepointBitmap(&info_, bmp.data(), gw, gh, gw, scale, scale, static_cast<int>(cp));
      for (int yy = 0; yy < gh; ++yy)
        for (int xx = 0; xx < gw; ++xx)
          cv.Blend(static_cast<int>(x) + x0 + xx, static_cast<int>(baseline) + y0 + yy, colour,
                   bmp[static_cast<size_t>(yy * gw + xx)] / 255.0f);
    }
    // The position is kept as a float and cut to whole pixels only when drawing, so rounding
    // doesn't build up along the text.
    x += adv * scale;
  }
}

// Both shapes keep 2 pixels from the border, so the soft edge isn't cut off. At 120 × 40 the
// corners have radius 7.2, or the disc radius 18. An empty label never touches the font.
void Badge(Font& font, const fs::path& file, int w, int h, Rgba fill, const std::string& label, float textPx, Rgba text,
           bool round) {
  Canvas cv(w, h);
  if (round)
    cv.Circle(w / 2.0f, h / 2.0f, std::fmin(w, h) / 2.0f - 2, fill);
  else
    cv.RoundRect(2, std::fmin(w, h) * 0.18f, fill);
  if (!label.empty()) font.DrawCentered(cv, label, textPx, text);
  SaveOrSay(cv, file);
}

void SaveOrSay(const Canvas& cv, const fs::path& file) {
  if (!cv.Save(file)) std::cerr << "cannot write " << file << "\n";
}

}  // namespace artgen
