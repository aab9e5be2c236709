#pragma once
// The drawing kit of the art generators: an RGBA canvas with antialiased shapes, the system's
// CJK font for labels, and PNG output.
#include <stb/stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  std::uint8_t r, g, b, a;
  // The same colour mixed towards black (k > 0) or white (k < 0) by |k|.
  Rgba Shade(float k) const;
  Rgba WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

constexpr Rgba kWhite{255, 255, 255, 255};

struct Point {
  float x, y;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int w() const { return w_; }
  int h() const { return h_; }

  void Blend(int x, int y, Rgba c, float cover);
  void Fill(Rgba c);
  // A rounded rectangle filling the picture less `inset`, antialiased at its edge.
  void RoundRect(float inset, float radius, Rgba c);
  // A rounded rectangle at (x, y) (top-left), w × h.
  void RoundRectAt(float x, float y, float w, float h, float radius, Rgba c);
  // The same with a vertical blend from `top` to `bottom`.
  void RoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
  // Only the band of a rounded rectangle `thickness` wide along its edge.
  void RoundRectFrame(float x, float y, float w, float h, float radius, float thickness, Rgba c);
  void Circle(float cx, float cy, float r, Rgba c);
  // A band between two radii.
  void Ring(float cx, float cy, float rOuter, float rInner, Rgba c);
  // A closed polygon (any winding, even-odd), antialiased by supersampling.
  void Polygon(const std::vector<Point>& points, Rgba c);
  // A thick line with round ends.
  void Line(Point a, Point b, float width, Rgba c);
  // A slice of a disc from angle a0 to a1 (degrees, 0 to the right, clockwise on screen).
  void Sector(float cx, float cy, float r, float a0, float a1, Rgba c);
  // A five-pointed star.
  void Star(float cx, float cy, float rOuter, float rInner, Rgba c);
  // Draws another picture over this one with its top-left corner at (x, y).
  void Paste(const Canvas& other, int x, int y);
  // Clears everything outside the circle, antialiased at its edge.
  void ClipToCircle(float cx, float cy, float r);
  bool Save(const std::filesystem::path& file) const;

 private:
  // Coverage of each pixel by a shape given as an inside test, 4 × 4 samples a pixel.
  template <class Inside>
  void Cover(float x0, float y0, float x1, float y1, Rgba c, Inside inside);
  int w_, h_;
  std::vector<Rgba> px_;
};

class Font {
 public:
  explicit Font(const std::string& file);
  bool ok() const { return ok_; }
  // Width of `text` at `px` pixels high.
  float Width(const std::string& text, float px);
  // Draws `text` centred in the canvas at `px` pixels high.
  void DrawCentered(Canvas& cv, const std::string& text, float px, Rgba colour);
  // Draws `text` centred on (cx, cy).
  void DrawAt(Canvas& cv, const std::string& text, float px, Rgba colour, float cx, float cy);

 private:
  std::vector<char> data_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// A flat badge with a label.
void Badge(Font& font, const std::filesystem::path& file, int w, int h, Rgba fill, const std::string& label,
           float textPx, Rgba text = kWhite, bool round = false);
// Writes a picture, saying so on failure.
void SaveOrSay(const Canvas& cv, const std::filesystem::path& file);

}  // namespace artgen
