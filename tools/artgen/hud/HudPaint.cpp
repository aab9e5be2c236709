/*
 * Paints shaded balls, discs, rings, triangles and strokes onto a canvas, and builds outlines for
 * its polygon fill. The ball, disc and band painters walk a bounding box clipped to the canvas,
 * work out a colour per pixel and blend it by how far the pixel's centre lies inside the edge,
 * which gives smooth rims. The path builders draw nothing and return their points in order round
 * the shape. No state is kept between calls, so later painting lies over earlier.
 */
#include "HudPaint.h"

#include <algorithm>
#include <cmath>

namespace artgen::hud {

namespace {

constexpr float kHudPi = 3.14159265f;

// The arena's sun seen from the camera: from the upper left and in front.
struct HudLight {
  float x, y, z;
};
// Canvas y grows downwards, so the negative y is light from above; positive z points towards the
// eye.
constexpr HudLight kHudLight{-0.48f, -0.62f, 0.62f};

// Clamps before the cast, since converting an out-of-range float to a byte is undefined.
std::uint8_t HudChannel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// The weights sum to 1. Halfway they are 1/4, 1/2 and 1/4, so the curve leans towards `ctrl`
// without reaching it.
Point HudCurveAt(Point a, Point ctrl, Point b, float t) {
  const float u = 1 - t;
  return {u * u * a.x + 2 * u * t * ctrl.x + t * t * b.x, u * u * a.y + 2 * u * t * ctrl.y + t * t * b.y};
}

}  // namespace

Rgba LitColour(Rgba c, float light) { return light <= 1 ? c.Shade(1 - light) : c.Shade(-(light - 1)); }

Rgba MixColour(Rgba a, Rgba b, float t) {
  // The difference is taken in int, so falling channels work: 200 to 100 at t = 0.25 gives 175.
  auto mix = [t](std::uint8_t x, std::uint8_t y) { return HudChannel(x + (y - x) * t); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void LitBall(Canvas& cv, float cx, float cy, float rx, float ry, Rgba base, float shine) {
  const float len = std::sqrt(kHudLight.x * kHudLight.x + kHudLight.y * kHudLight.y + kHudLight.z * kHudLight.z);
  const HudLight l{kHudLight.x / len, kHudLight.y / len, kHudLight.z / len};
  const float rMin = std::fmin(rx, ry);
  for (int y = std::max(0, static_cast<int>(cy - ry) - 1); y < std::min(cv.h(), static_cast<int>(cy + ry) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rx) - 1); x < std::min(cv.w(), static_cast<int>(cx + rx) + 2); ++x) {
      const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      const float d = std::sqrt(nx * nx + ny * ny);
      // Roughly the pixels inside the rim, exact for a circle; a pixel centred on the rim is half
      // covered.
      const float cover = (1 - d) * rMin + 0.5f;
      if (cover <= 0) continue;
      // Rim pixels can have d above 1; the cap gives them nz = 0, not the root of a negative
      // number.
      const float nz = std::sqrt(std::fmax(0.0f, 1 - std::fmin(1.0f, d * d)));
      const float lambert = std::fmax(0.0f, nx * l.x + ny * l.y + nz * l.z);
      Rgba c = LitColour(base, 0.66f + 0.46f * lambert);
      if (shine > 0) {
        // Blinn highlight: half way between the light and the eye (0, 0, 1).
        float hx = l.x, hy = l.y, hz = l.z + 1;
        const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const float glint = std::pow(std::fmax(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 28.0f) * shine;
        c = MixColour(c, {255, 255, 255, c.a}, std::fmin(1.0f, glint));
      }
      cv.Blend(x, y, c, cover);
    }
}

void GlowDisc(Canvas& cv, float cx, float cy, float r, Rgba centre, Rgba edge) {
  const float gx = cx - r * 0.28f, gy = cy - r * 0.32f;
  for (int y = std::max(0, static_cast<int>(cy - r) - 1); y < std::min(cv.h(), static_cast<int>(cy + r) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r) - 1); x < std::min(cv.w(), static_cast<int>(cx + r) + 2); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The rim's farthest point is about 1.43r from the shifted middle, so t peaks near 0.95,
      // just short of `edge`.
      const float t = std::clamp(std::hypot(x + 0.5f - gx, y + 0.5f - gy) / (r * 1.5f), 0.0f, 1.0f);
      cv.Blend(x, y, MixColour(centre, edge, std::pow(t, 1.3f)), r - d + 0.5f);
    }
}

void BevelRing(Canvas& cv, float cx, float cy, float rOuter, float rInner, Rgba band) {
  const Rgba dark{14, 20, 36, 255};
  cv.Ring(cx, cy, rOuter, rOuter - 2.5f, dark);
  const float a = rOuter - 2, b = rInner + 1.5f;
  for (int y = std::max(0, static_cast<int>(cy - a) - 1); y < std::min(cv.h(), static_cast<int>(cy + a) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(cx - a) - 1); x < std::min(cv.w(), static_cast<int>(cx + a) + 2); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::hypot(dx, dy);
      const float cover = std::fmin(a - d + 0.5f, d - b + 0.5f);
      if (cover <= 0) continue;
      // Light along the upper left of the band, shadow along the lower right; the middle of
      // the band's width a little brighter, as a rounded rim is.
      const float facing = d > 0 ? -(dx * 0.6f + dy * 0.8f) / d : 0;
      const float across = 1 - std::fabs((d - (a + b) / 2) / ((a - b) / 2));
      cv.Blend(x, y, LitColour(band, 0.82f + 0.3f * facing + 0.14f * across), cover);
    }
  cv.Ring(cx, cy, rInner + 2, rInner, dark.WithAlpha(220));
}

void LitCone(Canvas& cv, Point apex, Point baseA, Point baseB, Rgba c) {
  const Point mid{(baseA.x + baseB.x) / 2, (baseA.y + baseB.y) / 2};
  const bool aIsLeft = baseA.x <= baseB.x;
  cv.Polygon({apex, baseA, baseB}, LitColour(c, 1.08f));
  // Painted over the lit triangle, so the shadow covers just the half from `mid` to the right-hand
  // corner.
  cv.Polygon({apex, mid, aIsLeft ? baseB : baseA}, LitColour(c, 0.78f));
}

void CurveStroke(Canvas& cv, Point a, Point ctrl, Point b, float w0, float w1, Rgba c) {
  const int steps = 24;
  Point prev = a;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const Point p = HudCurveAt(a, ctrl, b, t);
    cv.Line(prev, p, w0 + (w1 - w0) * t, c);
    prev = p;
  }
}

std::vector<Point> CrescentPath(float cx, float cy, float r, float a0, float a1, float thick) {
  const int steps = 32;
  std::vector<Point> outer, inner;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = a0 + (a1 - a0) * t;
    const float w = thick * std::sin(kHudPi * t) / 2;
    outer.push_back(PolarPoint(cx, cy, r + w, a));
    inner.push_back(PolarPoint(cx, cy, r - w, a));
  }
  // The inner arc is added backwards so the outline runs round the blade without crossing itself.
  outer.insert(outer.end(), inner.rbegin(), inner.rend());
  return outer;
}

std::vector<Point> TaperPath(Point a, Point ctrl, Point b, float thick, bool bluntStart) {
  const int steps = 32;
  std::vector<Point> left, right;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const Point p = HudCurveAt(a, ctrl, b, t);
    // The curve's direction here, from its derivative.
    const float dx = 2 * (1 - t) * (ctrl.x - a.x) + 2 * t * (b.x - ctrl.x);
    const float dy = 2 * (1 - t) * (ctrl.y - a.y) + 2 * t * (b.y - ctrl.y);
    // The derivative vanishes at an end that coincides with `ctrl`; the floor avoids dividing by
    // zero there.
    const float len = std::fmax(1e-4f, std::hypot(dx, dy));
    // The cosine starts at full thickness and falls to zero at `b`; the sine is zero at both ends
    // and fullest halfway.
    const float profile = bluntStart ? std::cos(kHudPi / 2 * t) : std::sin(kHudPi * t);
    const float w = thick * profile / 2;
    left.push_back({p.x - dy / len * w, p.y + dx / len * w});
    right.push_back({p.x + dy / len * w, p.y - dx / len * w});
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

// With y downwards, 0 is right, 90 below and 270 above the centre.
Point PolarPoint(float cx, float cy, float r, float deg) {
  return {cx + r * std::cos(deg * kHudPi / 180), cy + r * std::sin(deg * kHudPi / 180)};
}

}  // namespace artgen::hud
