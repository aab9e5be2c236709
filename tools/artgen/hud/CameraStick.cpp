#include "CameraStick.h"

#include "HudPaint.h"

namespace artgen {

namespace {

constexpr int kStickPx = 200;
constexpr float kStickMid = kStickPx / 2.0f;

// An arrow running round the pad from `from` to `to` degrees (clockwise on screen), its head
// at `to`.
void StickTurnArrow(Canvas& cv, float r, float from, float to, Rgba c) {
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    const float a0 = from + (to - from) * i / steps, a1 = from + (to - from) * (i + 1) / steps;
    cv.Line(hud::PolarPoint(kStickMid, kStickMid, r, a0), hud::PolarPoint(kStickMid, kStickMid, r, a1), 9, c);
  }
  const float dir = to > from ? 1.0f : -1.0f;
  cv.Polygon(
      {hud::PolarPoint(kStickMid, kStickMid, r + 13, to), hud::PolarPoint(kStickMid, kStickMid, r, to + dir * 16),
       hud::PolarPoint(kStickMid, kStickMid, r - 13, to)},
      c);
}

}  // namespace

void WriteCameraStick(const std::filesystem::path& dir) {
  Canvas cv(kStickPx, kStickPx);
  // The pad is see-through, so the arena shows under it as under the movement stick.
  cv.Circle(kStickMid, kStickMid, kStickMid - 2, {255, 255, 255, 46});
  cv.Ring(kStickMid, kStickMid, kStickMid - 2, kStickMid - 6, {255, 255, 255, 110});
  // Two arrows along the upper rim, one round to the left and one round to the right: a push
  // either way turns the view that way.
  StickTurnArrow(cv, kStickMid - 24, 258, 196, {255, 255, 255, 210});
  StickTurnArrow(cv, kStickMid - 24, 282, 344, {255, 255, 255, 210});
  SaveOrSay(cv, dir / "joyCamera.png");
}

}  // namespace artgen
