#pragma once
#include <ostream>

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: x, y is the corner with the smallest coordinates. On screen
// that is the bottom-left corner: interface screen coordinates are pixels with the origin
// at the bottom-left of the screen and y going up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so that two widgets side
  // by side never both contain a point on their shared edge.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The two share some area (touching edges do not count).
  bool Overlaps(const Rect& o) const { return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax(); }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "Rect(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ")";
}

}  // namespace engine
