#include "RoleHeads.h"

#include <cmath>
#include <string>

#include "HudPaint.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

using hud::BevelRing;
using hud::CurveStroke;
using hud::GlowDisc;
using hud::LitBall;
using hud::LitColour;
using hud::LitCone;

// The picture, the disc the portrait is cut to and the ring over its edge. The HUD shows a
// head about 100 px wide and the leaderboard about 42: the forms are broad and the ring
// bold so that both read.
constexpr int kHeadPx = 160;
constexpr float kHeadMid = kHeadPx / 2.0f;
constexpr float kHeadDiscR = 66;
constexpr float kHeadRingOuter = 79;

// Every portrait is framed alike: the head a little above the middle, the shoulders under it
// running out of the disc.
struct HeadPlace {
  float cx = kHeadMid, cy = 76, r = 30;
  // A point `dx`, `dy` head radii from the head's centre.
  Point At(float dx, float dy) const { return {cx + dx * r, cy + dy * r}; }
  float Len(float k) const { return k * r; }
};

// The backdrop inside the ring, from its lit middle to its edge, and the ring itself (the
// role's accent, the colour of its effects in the arena).
struct HeadFrameColours {
  Rgba backCentre, backEdge, ring;
};

constexpr Rgba kHeadNavyEye{24, 38, 60, 255};

// The fighter's eyes: beans a little above the middle of the face, with a glint; glowing
// eyes get a halo instead of the glint.
void HeadEyes(Canvas& cv, const HeadPlace& h, Rgba eye, bool glow, float spread = 0.36f, float up = -0.06f) {
  for (int side : {-1, 1}) {
    const Point e = h.At(side * spread, up);
    if (glow) {
      cv.Circle(e.x, e.y, h.Len(0.3f), eye.WithAlpha(70));
      cv.Circle(e.x, e.y, h.Len(0.2f), eye.WithAlpha(120));
    }
    LitBall(cv, e.x, e.y, h.Len(0.15f), h.Len(0.2f), eye, glow ? 0.0f : 0.2f);
    if (glow)
      cv.Circle(e.x, e.y, h.Len(0.07f), {255, 255, 255, 230});
    else
      cv.Circle(e.x - h.Len(0.04f), e.y - h.Len(0.07f), h.Len(0.055f), {255, 255, 255, 220});
  }
}

// The shoulders and chest, a broad lit form running out of the bottom of the disc.
void HeadBust(Canvas& cv, const HeadPlace& h, Rgba c, float halfWidth = 1.75f, float top = 1.0f) {
  LitBall(cv, h.cx, h.cy + h.Len(top) + h.Len(1.45f), h.Len(halfWidth), h.Len(1.5f), c, 0.15f);
}

void HeadFace(Canvas& cv, const HeadPlace& h, Rgba skin, float shine = 0.3f) {
  LitBall(cv, h.cx, h.cy, h.r, h.r * 0.96f, skin, shine);
}

// ---------------------------------------------------------------------------------------------
// The eight roles, in the order of the settings' role list.

// 苍狼: a white-furred wolf's head with slate ears, muzzle and nose, icy eyes, a fur collar
// over slate armour and the great axe's blade over the shoulder.
void WolfHead(Canvas& cv, const HeadPlace& h) {
  const Rgba slate{107, 128, 163, 255}, slateDark{77, 87, 112, 255}, fur{219, 224, 235, 255};
  const Rgba ice{140, 230, 255, 255}, steel{199, 209, 224, 255};
  // The axe behind the shoulder: haft, a broad bearded blade with an icy edge.
  cv.Line(h.At(0.9f, 2.2f), h.At(1.55f, -0.9f), h.Len(0.2f), {143, 97, 61, 255});
  cv.Polygon({h.At(1.35f, -0.35f), h.At(2.25f, -0.85f), h.At(2.35f, 0.35f), h.At(1.55f, 0.2f)}, steel);
  cv.Polygon({h.At(2.12f, -0.82f), h.At(2.35f, -0.85f), h.At(2.45f, 0.38f), h.At(2.22f, 0.36f)}, ice);
  HeadBust(cv, h, slate);
  cv.RoundRectAt(h.cx - h.Len(1.9f), h.cy + h.Len(2.25f), h.Len(3.8f), h.Len(0.3f), h.Len(0.1f), {128, 92, 61, 255});
  // The fur collar, tufted along its lower edge.
  for (int k = -4; k <= 4; ++k)
    LitCone(cv, h.At(k * 0.32f, 1.72f), h.At(k * 0.32f - 0.24f, 1.2f), h.At(k * 0.32f + 0.24f, 1.2f), fur);
  LitBall(cv, h.cx, h.cy + h.Len(1.12f), h.Len(1.45f), h.Len(0.5f), fur, 0.2f);
  // Ears stand on the crown, leaning out.
  for (int side : {-1, 1}) {
    LitCone(cv, h.At(side * 0.95f, -1.72f), h.At(side * 0.25f, -0.72f), h.At(side * 1.0f, -0.5f), slate);
    cv.Polygon({h.At(side * 0.86f, -1.38f), h.At(side * 0.45f, -0.78f), h.At(side * 0.86f, -0.66f)}, slateDark);
  }
  HeadFace(cv, h, fur);
  // Sockets round the icy eyes so they read on the white fur.
  for (int side : {-1, 1}) {
    const Point e = h.At(side * 0.4f, -0.16f);
    cv.Circle(e.x, e.y, h.Len(0.27f), slate.WithAlpha(200));
  }
  HeadEyes(cv, h, ice, true, 0.4f, -0.16f);
  // The muzzle, a box with the nose on its upper front.
  cv.RoundRectGradient(h.cx - h.Len(0.5f), h.cy + h.Len(0.1f), h.Len(1.0f), h.Len(0.66f), h.Len(0.22f),
                       {240, 243, 248, 255}, {186, 192, 206, 255});
  LitBall(cv, h.cx, h.cy + h.Len(0.24f), h.Len(0.22f), h.Len(0.15f), {30, 30, 40, 255}, 0.5f);
  cv.Line(h.At(0, 0.36f), h.At(0, 0.56f), h.Len(0.06f), {90, 96, 112, 255});
}

// 暗影之手: a pointed purple hood, the face in it dark with two glowing pink eyes, a magenta
// scarf and a dagger's glowing blade.
void ShadowHead(Canvas& cv, const HeadPlace& h) {
  const Rgba purple{97, 61, 143, 255}, scarf{204, 64, 158, 255}, face{33, 28, 46, 255};
  const Rgba eye{255, 115, 255, 255}, blade{255, 176, 255, 255};
  // The dagger, point up behind the right shoulder.
  cv.Polygon({h.At(1.55f, 1.2f), h.At(1.75f, -1.3f), h.At(1.95f, 1.2f)}, blade.WithAlpha(235));
  cv.Polygon({h.At(1.7f, 1.15f), h.At(1.75f, -1.0f), h.At(1.8f, 1.15f)}, {255, 240, 255, 255});
  cv.RoundRectAt(h.cx + h.Len(1.3f), h.cy + h.Len(1.15f), h.Len(0.9f), h.Len(0.18f), h.Len(0.08f),
                 {191, 179, 204, 255});
  HeadBust(cv, h, purple, 1.55f);
  // The scarf wound round the neck, its tail hanging on the left.
  cv.Polygon({h.At(-0.7f, 1.2f), h.At(-0.3f, 1.3f), h.At(-0.55f, 2.4f), h.At(-0.95f, 2.3f)}, LitColour(scarf, 0.8f));
  LitBall(cv, h.cx, h.cy + h.Len(1.12f), h.Len(1.2f), h.Len(0.34f), scarf, 0.25f);
  // The hood: a rounded back and a tall point, the face sunk in its opening.
  LitBall(cv, h.cx, h.cy + h.Len(0.05f), h.Len(1.22f), h.Len(1.1f), LitColour(purple, 0.92f), 0.15f);
  LitCone(cv, h.At(0.12f, -2.05f), h.At(-1.12f, -0.35f), h.At(1.12f, -0.35f), purple);
  LitBall(cv, h.cx, h.cy + h.Len(0.16f), h.Len(0.86f), h.Len(0.78f), face, 0.0f);
  HeadEyes(cv, h, eye, true, 0.36f, 0.06f);
}

// 未来骑士: a white helm with a glowing cyan visor and crest and slate ear discs, white plate
// with round pauldrons, a cyan core and the energy sword behind.
void KnightHead(Canvas& cv, const HeadPlace& h) {
  const Rgba plate{237, 242, 250, 255}, slate{77, 89, 112, 255}, cyan{51, 217, 242, 255};
  // The energy sword, upright behind the right shoulder.
  cv.RoundRectAt(h.cx + h.Len(1.4f), h.cy - h.Len(2.3f), h.Len(0.6f), h.Len(3.6f), h.Len(0.3f), cyan.WithAlpha(90));
  cv.RoundRectAt(h.cx + h.Len(1.55f), h.cy - h.Len(2.2f), h.Len(0.3f), h.Len(3.5f), h.Len(0.15f), {190, 250, 255, 255});
  HeadBust(cv, h, plate, 1.6f);
  cv.Circle(h.cx, h.cy + h.Len(2.15f), h.Len(0.34f), cyan.WithAlpha(110));
  LitBall(cv, h.cx, h.cy + h.Len(2.15f), h.Len(0.22f), h.Len(0.22f), {170, 245, 255, 255}, 0.6f);
  for (int side : {-1, 1}) {
    const Point p = h.At(side * 1.55f, 1.35f);
    LitBall(cv, p.x, p.y, h.Len(0.72f), h.Len(0.55f), plate, 0.3f);
    cv.RoundRectAt(p.x - h.Len(0.55f), p.y - h.Len(0.46f), h.Len(1.1f), h.Len(0.14f), h.Len(0.07f), cyan);
  }
  // The crest runs over the crown from front to back: from the front, a fin standing up.
  cv.RoundRectGradient(h.cx - h.Len(0.13f), h.cy - h.Len(1.62f), h.Len(0.26f), h.Len(1.0f), h.Len(0.12f),
                       {190, 250, 255, 255}, cyan);
  for (int side : {-1, 1})
    cv.RoundRectAt(h.cx + side * h.Len(1.02f) - h.Len(0.15f), h.cy - h.Len(0.3f), h.Len(0.3f), h.Len(0.6f),
                   h.Len(0.12f), slate);
  HeadFace(cv, h, plate, 0.45f);
  // The visor is the face: one glowing band across it.
  cv.RoundRectAt(h.cx - h.Len(0.82f), h.cy - h.Len(0.3f), h.Len(1.64f), h.Len(0.5f), h.Len(0.22f), cyan.WithAlpha(90));
  cv.RoundRectGradient(h.cx - h.Len(0.74f), h.cy - h.Len(0.22f), h.Len(1.48f), h.Len(0.34f), h.Len(0.16f),
                       {200, 252, 255, 255}, cyan);
}

// 闪电: spiked yellow hair fanned over the crown, navy goggles with light-blue lenses, a navy
// suit with a bolt across the chest and the lightning blade behind.
void LightningHead(Canvas& cv, const HeadPlace& h) {
  const Rgba yellow{255, 204, 51, 255}, navy{41, 51, 82, 255}, skin{250, 214, 179, 255};
  const Rgba lens{140, 217, 255, 255}, bolt{255, 242, 115, 255};
  // The lightning blade, a zigzag standing behind the right shoulder.
  cv.Polygon({h.At(1.35f, 1.3f), h.At(1.95f, 0.1f), h.At(1.6f, 0.05f), h.At(2.2f, -1.3f), h.At(1.45f, -0.15f),
              h.At(1.8f, -0.1f)},
             bolt);
  HeadBust(cv, h, navy, 1.6f);
  cv.Polygon({h.At(-0.35f, 1.35f), h.At(0.25f, 1.35f), h.At(0.0f, 1.95f), h.At(0.35f, 1.95f), h.At(-0.3f, 2.9f),
              h.At(-0.1f, 2.1f), h.At(-0.45f, 2.1f)},
             bolt);
  // The spikes fan from the crown, the middle ones tallest.
  for (int k = 0; k < 6; ++k) {
    const float lean = -62 + 24.8f * k;
    const float a = lean * 3.14159265f / 180;
    const float len = 1.55f - 0.18f * std::fabs(k - 2.5f);
    const Point base = h.At(std::sin(a) * 0.55f, -0.55f);
    const Point apex{base.x + std::sin(a) * h.Len(len), base.y - std::cos(a) * h.Len(len)};
    const float bx = std::cos(a) * h.Len(0.42f), by = std::sin(a) * h.Len(0.42f);
    LitCone(cv, apex, {base.x - bx, base.y - by}, {base.x + bx, base.y + by}, yellow);
  }
  HeadFace(cv, h, skin);
  HeadEyes(cv, h, kHeadNavyEye, false, 0.36f, 0.12f);
  // A fringe of the same spikes over the brow, under the goggle band.
  for (int k = -2; k <= 2; ++k)
    LitCone(cv, h.At(k * 0.36f + 0.08f, -0.2f), h.At(k * 0.36f - 0.22f, -0.86f), h.At(k * 0.36f + 0.26f, -0.8f),
            yellow);
  cv.RoundRectGradient(h.cx - h.Len(1.02f), h.cy - h.Len(0.62f), h.Len(2.04f), h.Len(0.34f), h.Len(0.14f),
                       LitColour(navy, 1.3f), navy);
  for (int side : {-1, 1}) {
    const Point p = h.At(side * 0.4f, -0.46f);
    cv.Circle(p.x, p.y, h.Len(0.32f), navy);
    LitBall(cv, p.x, p.y, h.Len(0.24f), h.Len(0.24f), lens, 0.7f);
  }
}

// 疾风剑客: a wide straw hat with a teal band over a calm face, a white robe crossed at the
// neck with teal and the katana's hilt over the shoulder.
void SwordsmanHead(Canvas& cv, const HeadPlace& h) {
  const Rgba robe{242, 242, 235, 255}, teal{41, 153, 138, 255}, skin{250, 214, 179, 255};
  const Rgba straw{230, 194, 117, 255}, hair{41, 33, 31, 255}, gold{255, 217, 51, 255};
  // The katana's hilt over the right shoulder: handle, guard and a gleam of blade.
  cv.Line(h.At(1.25f, 0.9f), h.At(2.05f, -0.75f), h.Len(0.14f), {219, 230, 245, 255});
  cv.Line(h.At(1.95f, -0.55f), h.At(2.35f, -1.35f), h.Len(0.24f), teal);
  cv.Line(h.At(1.72f, -0.36f), h.At(2.15f, -0.58f), h.Len(0.16f), gold);
  HeadBust(cv, h, robe, 1.6f);
  // The robe's collar crosses left over right.
  cv.Polygon({h.At(-0.55f, 1.05f), h.At(-0.2f, 1.0f), h.At(0.45f, 2.4f), h.At(0.1f, 2.5f)}, teal);
  cv.Polygon({h.At(0.55f, 1.05f), h.At(0.2f, 1.0f), h.At(-0.1f, 1.8f), h.At(0.08f, 2.05f)}, LitColour(teal, 0.85f));
  cv.Polygon({h.At(-0.2f, 1.0f), h.At(0.2f, 1.0f), h.At(0.02f, 1.55f)}, LitColour(skin, 0.9f));
  // The ponytail shows past the left cheek.
  CurveStroke(cv, h.At(-0.5f, -0.3f), h.At(-1.3f, 0.2f), h.At(-1.15f, 1.05f), h.Len(0.34f), h.Len(0.16f), hair);
  HeadFace(cv, h, skin);
  HeadEyes(cv, h, kHeadNavyEye, false, 0.34f, 0.12f);
  cv.Polygon({h.At(-0.95f, -0.45f), h.At(0.95f, -0.45f), h.At(0.75f, -0.05f), h.At(0.2f, -0.3f), h.At(-0.2f, -0.3f),
              h.At(-0.75f, -0.05f)},
             hair);
  // The hat: a broad flat brim seen from a little above, a low cone on it and its band.
  LitBall(cv, h.cx, h.cy - h.Len(0.48f), h.Len(2.08f), h.Len(0.46f), LitColour(straw, 0.7f), 0.0f);
  LitBall(cv, h.cx, h.cy - h.Len(0.54f), h.Len(2.0f), h.Len(0.4f), straw, 0.1f);
  LitCone(cv, h.At(0, -1.85f), h.At(-1.55f, -0.6f), h.At(1.55f, -0.6f), straw);
  for (int k = 1; k <= 3; ++k)
    cv.Line(h.At(0, -1.8f), h.At(-1.5f + k * 0.75f, -0.62f), h.Len(0.05f), LitColour(straw, 0.78f).WithAlpha(150));
  cv.Polygon({h.At(-1.12f, -0.92f), h.At(1.12f, -0.92f), h.At(1.3f, -0.66f), h.At(-1.3f, -0.66f)}, teal);
}

// 末日使者: a dark face with burning eyes under two bone horns, a high black collar with
// bone spikes, crimson over a cape, an ember in the chest and the scythe's blade.
void DoomHead(Canvas& cv, const HeadPlace& h) {
  const Rgba crimson{140, 31, 41, 255}, black{33, 28, 36, 255}, face{41, 33, 41, 255};
  const Rgba bone{235, 222, 199, 255}, fire{255, 128, 38, 255}, eye{255, 150, 40, 255};
  // The scythe's blade curving over the right shoulder, its edge burning.
  cv.Line(h.At(1.25f, 2.3f), h.At(1.45f, -1.4f), h.Len(0.18f), black);
  cv.Polygon(hud::CrescentPath(h.cx + h.Len(2.1f), h.cy - h.Len(0.2f), h.Len(1.25f), 195, 290, h.Len(0.5f)), bone);
  cv.Polygon(hud::CrescentPath(h.cx + h.Len(2.1f), h.cy - h.Len(0.2f), h.Len(1.02f), 205, 285, h.Len(0.16f)), fire);
  LitBall(cv, h.cx, h.cy + h.Len(2.5f), h.Len(2.05f), h.Len(1.55f), LitColour(crimson, 0.62f), 0.0f);
  HeadBust(cv, h, crimson, 1.65f);
  cv.Circle(h.cx, h.cy + h.Len(2.1f), h.Len(0.36f), fire.WithAlpha(120));
  LitBall(cv, h.cx, h.cy + h.Len(2.1f), h.Len(0.22f), h.Len(0.22f), {255, 200, 90, 255}, 0.5f);
  for (int side : {-1, 1})
    LitCone(cv, h.At(side * 1.95f, 0.6f), h.At(side * 1.2f, 1.45f), h.At(side * 1.75f, 1.6f), bone);
  LitBall(cv, h.cx, h.cy + h.Len(1.1f), h.Len(1.42f), h.Len(0.5f), black, 0.2f);
  // Horns rise from the temples and sweep outwards.
  for (int side : {-1, 1}) {
    const Point a = h.At(side * 0.45f, -0.7f), b = h.At(side * 0.95f, -0.35f);
    cv.Polygon({a, b, h.At(side * 1.35f, -1.0f), h.At(side * 1.45f, -1.85f), h.At(side * 0.95f, -1.15f)}, bone);
    cv.Polygon({b, h.At(side * 1.35f, -1.0f), h.At(side * 1.45f, -1.85f)}, LitColour(bone, 0.78f));
  }
  HeadFace(cv, h, face, 0.15f);
  // A brow drawn down over the eyes, then the eyes burning under it.
  cv.Polygon({h.At(-0.75f, -0.42f), h.At(0.75f, -0.42f), h.At(0.55f, -0.18f), h.At(0, -0.05f), h.At(-0.55f, -0.18f)},
             LitColour(face, 0.7f));
  HeadEyes(cv, h, eye, true, 0.36f, 0.12f);
}

// 金属大师: a box helm of steel with a glowing gold slit and an antenna tipped with fire, a
// broad bronze body with steel pads, rivets and a furnace, and the hammer's head behind.
void MetalHead(Canvas& cv, const HeadPlace& h) {
  const Rgba bronze{199, 140, 77, 255}, steel{163, 173, 191, 255}, gold{250, 204, 77, 255};
  const Rgba tip{255, 102, 51, 255}, furnace{255, 140, 51, 255};
  // The hammer resting on the right shoulder: its head, banded in steel.
  cv.Line(h.At(1.2f, 1.6f), h.At(1.8f, -0.3f), h.Len(0.24f), {115, 78, 50, 255});
  cv.RoundRectGradient(h.cx + h.Len(1.15f), h.cy - h.Len(1.25f), h.Len(1.35f), h.Len(1.1f), h.Len(0.12f),
                       LitColour(bronze, 1.15f), LitColour(bronze, 0.75f));
  for (float x : {1.3f, 2.2f})
    cv.RoundRectAt(h.cx + h.Len(x), h.cy - h.Len(1.32f), h.Len(0.22f), h.Len(1.24f), h.Len(0.06f), steel);
  HeadBust(cv, h, bronze, 2.0f, 0.9f);
  cv.Circle(h.cx, h.cy + h.Len(2.2f), h.Len(0.52f), LitColour(steel, 0.7f));
  cv.Circle(h.cx, h.cy + h.Len(2.2f), h.Len(0.4f), furnace.WithAlpha(150));
  LitBall(cv, h.cx, h.cy + h.Len(2.2f), h.Len(0.3f), h.Len(0.3f), {255, 210, 110, 255}, 0.5f);
  for (int side : {-1, 1}) {
    cv.RoundRectGradient(h.cx + side * h.Len(1.45f) - h.Len(0.72f), h.cy + h.Len(0.9f), h.Len(1.44f), h.Len(0.8f),
                         h.Len(0.18f), LitColour(steel, 1.15f), LitColour(steel, 0.72f));
    for (int k = 0; k < 2; ++k) {
      const Point p = h.At(side * (0.95f + 0.35f * k), 2.0f + 0.45f * k);
      LitBall(cv, p.x, p.y, h.Len(0.13f), h.Len(0.13f), gold, 0.5f);
    }
  }
  // The antenna, then the helm: a box with its front lit and its side in shadow.
  cv.Line(h.At(0, -1.0f), h.At(0, -1.6f), h.Len(0.16f), gold);
  cv.Circle(h.cx, h.cy - h.Len(1.72f), h.Len(0.36f), tip.WithAlpha(90));
  LitBall(cv, h.cx, h.cy - h.Len(1.72f), h.Len(0.24f), h.Len(0.24f), tip, 0.6f);
  cv.RoundRectGradient(h.cx - h.Len(1.0f), h.cy - h.Len(1.02f), h.Len(2.0f), h.Len(1.9f), h.Len(0.26f),
                       LitColour(steel, 1.2f), LitColour(steel, 0.7f));
  cv.RoundRectAt(h.cx + h.Len(0.62f), h.cy - h.Len(0.92f), h.Len(0.3f), h.Len(1.72f), h.Len(0.12f),
                 LitColour(steel, 0.7f).WithAlpha(140));
  cv.RoundRectAt(h.cx - h.Len(0.84f), h.cy - h.Len(0.28f), h.Len(1.68f), h.Len(0.5f), h.Len(0.14f), {40, 30, 24, 255});
  cv.RoundRectAt(h.cx - h.Len(0.76f), h.cy - h.Len(0.2f), h.Len(1.52f), h.Len(0.34f), h.Len(0.1f), gold);
  cv.RoundRectAt(h.cx - h.Len(0.7f), h.cy - h.Len(0.16f), h.Len(1.4f), h.Len(0.1f), h.Len(0.05f), {255, 245, 190, 255});
  for (int side : {-1, 1}) {
    const Point p = h.At(side * 0.72f, 0.55f);
    LitBall(cv, p.x, p.y, h.Len(0.1f), h.Len(0.1f), gold, 0.5f);
  }
}

// 奉先: a gold helm with a red gem, two long pheasant plumes sweeping up out of the frame,
// gold pauldrons and breastplate on red, and the crescent halberd behind.
void FengxianHead(Canvas& cv, const HeadPlace& h) {
  const Rgba red{209, 41, 36, 255}, gold{245, 194, 66, 255}, skin{250, 214, 179, 255};
  const Rgba plumeDark{128, 36, 26, 255}, plumeBand{196, 155, 53, 255}, plumeRed{170, 52, 32, 255};
  const Rgba steel{217, 224, 235, 255};
  // The halberd: its shaft, spear point and crescent blade over the right shoulder.
  cv.Line(h.At(1.55f, 2.4f), h.At(1.75f, -1.0f), h.Len(0.14f), LitColour(red, 0.75f));
  cv.Polygon({h.At(1.62f, -0.9f), h.At(1.77f, -2.1f), h.At(1.9f, -0.9f)}, steel);
  cv.Polygon(hud::CrescentPath(h.cx + h.Len(1.15f), h.cy - h.Len(0.75f), h.Len(0.75f), -70, 70, h.Len(0.36f)), steel);
  // The plumes sweep up and out from the helm in three bands, dark red, gold and red, and on
  // out of the frame.
  for (int side : {-1, 1}) {
    const Point a = h.At(side * 0.3f, -1.05f), m = h.At(side * 0.62f, -1.75f), b = h.At(side * 1.15f, -2.2f);
    const Point c = h.At(side * 2.0f, -2.5f);
    CurveStroke(cv, a, h.At(side * 0.36f, -1.45f), m, h.Len(0.46f), h.Len(0.42f), plumeDark);
    CurveStroke(cv, m, h.At(side * 0.82f, -2.02f), b, h.Len(0.42f), h.Len(0.38f), plumeBand);
    CurveStroke(cv, b, h.At(side * 1.5f, -2.45f), c, h.Len(0.38f), h.Len(0.3f), plumeRed);
    CurveStroke(cv, a, h.At(side * 0.36f, -1.45f), m, h.Len(0.12f), h.Len(0.1f), LitColour(plumeDark, 1.35f));
  }
  HeadBust(cv, h, red, 1.6f);
  cv.RoundRectGradient(h.cx - h.Len(0.8f), h.cy + h.Len(1.3f), h.Len(1.6f), h.Len(1.2f), h.Len(0.3f),
                       LitColour(gold, 1.15f), LitColour(gold, 0.8f));
  for (int side : {-1, 1}) {
    const Point p = h.At(side * 1.5f, 1.35f);
    LitBall(cv, p.x, p.y, h.Len(0.72f), h.Len(0.5f), gold, 0.4f);
  }
  HeadFace(cv, h, skin);
  HeadEyes(cv, h, kHeadNavyEye, false, 0.34f, 0.16f);
  cv.Line(h.At(-0.55f, -0.18f), h.At(-0.18f, -0.08f), h.Len(0.1f), {90, 40, 30, 255});
  cv.Line(h.At(0.55f, -0.18f), h.At(0.18f, -0.08f), h.Len(0.1f), {90, 40, 30, 255});
  // The helm sits down over the brow: a gold dome with a rim and the gem at its front.
  LitBall(cv, h.cx, h.cy - h.Len(0.62f), h.Len(1.1f), h.Len(0.66f), gold, 0.5f);
  cv.Polygon({h.At(-1.1f, -0.5f), h.At(1.1f, -0.5f), h.At(1.02f, -0.26f), h.At(-1.02f, -0.26f)},
             LitColour(gold, 0.78f));
  cv.Circle(h.cx, h.cy - h.Len(0.66f), h.Len(0.26f), LitColour(gold, 0.7f));
  LitBall(cv, h.cx, h.cy - h.Len(0.66f), h.Len(0.19f), h.Len(0.19f), {255, 77, 64, 255}, 0.7f);
}

struct RoleHeadArt {
  void (*draw)(Canvas&, const HeadPlace&);
  HeadFrameColours colours;
};

// The colours are those of the fighters' bodies (tools/artgen/combat/FighterBodies.cpp); the
// backdrop keeps the portrait apart from the ring and from its own colours.
const RoleHeadArt kRoleHeadArt[kRoleHeadCount] = {
    {WolfHead, {{122, 172, 226, 255}, {24, 44, 86, 255}, {115, 199, 255, 255}}},
    {ShadowHead, {{176, 112, 210, 255}, {38, 20, 62, 255}, {230, 102, 255, 255}}},
    {KnightHead, {{60, 150, 200, 255}, {14, 40, 76, 255}, {51, 217, 242, 255}}},
    {LightningHead, {{96, 150, 245, 255}, {20, 30, 86, 255}, {255, 230, 77, 255}}},
    {SwordsmanHead, {{104, 200, 170, 255}, {16, 70, 66, 255}, {140, 255, 204, 255}}},
    {DoomHead, {{240, 130, 50, 255}, {66, 12, 20, 255}, {255, 115, 38, 255}}},
    {MetalHead, {{112, 150, 196, 255}, {26, 36, 66, 255}, {255, 199, 77, 255}}},
    {FengxianHead, {{250, 206, 130, 255}, {150, 46, 34, 255}, {255, 77, 56, 255}}},
};

}  // namespace

void WriteRoleHeads(const fs::path& dir) {
  for (int i = 0; i < kRoleHeadCount; ++i) {
    const RoleHeadArt& art = kRoleHeadArt[i];
    Canvas cv(kHeadPx, kHeadPx);
    GlowDisc(cv, kHeadMid, kHeadMid, kHeadDiscR + 2, art.colours.backCentre, art.colours.backEdge);
    art.draw(cv, HeadPlace{});
    cv.ClipToCircle(kHeadMid, kHeadMid, kHeadDiscR + 1);
    // A soft shadow of the ring on the portrait, then the ring.
    cv.Ring(kHeadMid, kHeadMid + 1.5f, kHeadDiscR + 2, kHeadDiscR - 3, {0, 0, 0, 70});
    BevelRing(cv, kHeadMid, kHeadMid, kHeadRingOuter, kHeadDiscR, art.colours.ring);
    SaveOrSay(cv, dir / (std::to_string(i + 1) + ".png"));
  }
}

}  // namespace artgen
