#pragma once
// The painting the match screen's portraits and skill icons share: forms lit as the fighters
// are in the arena (light from the upper left, a soft shadow side, a small highlight), the
// round frame every head and icon sits in, and a few path shapes.
#include <vector>

#include "../ArtKit.h"

namespace artgen::hud {

// `c` lit by `light`: 1 is the colour itself, below 1 towards black, above 1 towards white.
Rgba LitColour(Rgba c, float light);
Rgba MixColour(Rgba a, Rgba b, float t);

// An ellipse shaded as a ball under the arena's light, with a highlight when `shine` > 0.
void LitBall(Canvas& cv, float cx, float cy, float rx, float ry, Rgba base, float shine = 0.35f);

// A disc whose colour runs from `centre` to `edge`, its middle lifted towards the upper left.
void GlowDisc(Canvas& cv, float cx, float cy, float r, Rgba centre, Rgba edge);

// The round frame of a head or an icon, drawn over its picture: a dark outer line, a bevelled
// band of `band` (light above, shadowed below) and a thin dark inner line. The band runs from
// `rOuter` in to `rInner`.
void BevelRing(Canvas& cv, float cx, float cy, float rOuter, float rInner, Rgba band);

// A triangle with its right half in shadow, as the fighters' cones are lit: apex, then the
// two base corners.
void LitCone(Canvas& cv, Point apex, Point baseA, Point baseB, Rgba c);

// A stroke along a quadratic curve from `a` through control `ctrl` to `b`, its width running
// from `w0` to `w1` (round ends).
void CurveStroke(Canvas& cv, Point a, Point ctrl, Point b, float w0, float w1, Rgba c);

// A crescent blade: the band between two arcs about (cx, cy), from angle a0 to a1 (degrees,
// clockwise on screen), `r` at its spine and `thick` wide at the middle, pointed at both ends.
std::vector<Point> CrescentPath(float cx, float cy, float r, float a0, float a1, float thick);

// A blade or streak along a quadratic curve from `a` through `ctrl` to `b`, `thick` wide at
// its middle and pointed at both ends (or only at `b` when `bluntStart`).
std::vector<Point> TaperPath(Point a, Point ctrl, Point b, float thick, bool bluntStart = false);

// The point at `deg` degrees and radius `r` about (cx, cy).
Point PolarPoint(float cx, float cy, float r, float deg);

}  // namespace artgen::hud
