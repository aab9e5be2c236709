/*
 * A colour value whose arithmetic works channel by channel, alpha included. Results are not
 * clamped to the nominal range; Lerp limits only its factor.
 */
#pragma once
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

// Linear RGBA in 0..1.
struct Color {
  // The default is opaque white, which leaves the other colour unchanged in a multiplication.
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  static Color Lerp(Color x, Color y, float t) {
    // Red to blue at 0.25 gives (0.75, 0, 0.25, 1); a factor of -2 counts as 0 and gives x.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Exact comparison, so a computed colour may differ from a constant by rounding alone.
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
