#include "SkillIcons.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HudPaint.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

using hud::BevelRing;
using hud::GlowDisc;
using hud::LitBall;
using hud::LitColour;
using hud::LitCone;
using hud::MixColour;
using hud::PolarPoint;
using hud::TaperPath;

// The picture and its frame. The HUD shows an icon about 90 px wide on its round button, the
// role panel about 64 px on a card.
constexpr int kIconPx = 128;
constexpr float kIconMid = kIconPx / 2.0f;
constexpr float kIconDiscR = 52;
constexpr float kIconRingOuter = 63;

constexpr Rgba kIconWhite{255, 255, 255, 255};

// A shape drawn three times, as the effects glow in the arena: a wide faint halo of the
// skill's colour, the shape in that colour lifted towards white, and a hot thin core.
void IconGlowPath(Canvas& cv, const std::vector<Point>& halo, const std::vector<Point>& body,
                  const std::vector<Point>& core, Rgba c) {
  cv.Polygon(halo, c.WithAlpha(90));
  cv.Polygon(body, LitColour(c, 1.25f));
  if (!core.empty()) cv.Polygon(core, LitColour(c, 1.7f));
}

// A slash along a curve, glowing.
void IconSlash(Canvas& cv, Point a, Point ctrl, Point b, float thick, Rgba c, bool bluntStart = false) {
  IconGlowPath(cv, TaperPath(a, ctrl, b, thick * 1.9f, bluntStart), TaperPath(a, ctrl, b, thick, bluntStart),
               TaperPath(a, ctrl, b, thick * 0.38f, bluntStart), c);
}

// An ellipse's band between two sizes, as the shock rings lie on the ground.
void IconEllipseBand(Canvas& cv, float cx, float cy, float rx, float ry, float thick, Rgba c) {
  std::vector<Point> pts;
  const int steps = 64;
  for (int i = 0; i <= steps; ++i) pts.push_back(PolarPoint(0, 0, 1, 360.0f * i / steps));
  std::vector<Point> band;
  for (const Point& p : pts) band.push_back({cx + p.x * rx, cy + p.y * ry});
  for (auto it = pts.rbegin(); it != pts.rend(); ++it)
    band.push_back({cx + it->x * (rx - thick), cy + it->y * std::fmax(0.5f, ry - thick * ry / rx)});
  cv.Polygon(band, c);
}

// ---------------------------------------------------------------------------------------------
// The eight skills, by global skill number.

// 0 Whirlwind: three blades spinning round a bright eye, the spin's trail curling in.
void WhirlwindIcon(Canvas& cv, Rgba c) {
  for (int k = 0; k < 3; ++k) {
    const float a = -90.0f + 120.0f * k;
    const Point tail = PolarPoint(kIconMid, kIconMid, 12, a - 40);
    const Point ctrl = PolarPoint(kIconMid, kIconMid, 44, a + 30);
    const Point tip = PolarPoint(kIconMid, kIconMid, 40, a + 110);
    IconSlash(cv, tail, ctrl, tip, 15, c, true);
  }
  cv.Circle(kIconMid, kIconMid, 13, c.WithAlpha(120));
  LitBall(cv, kIconMid, kIconMid, 9, 9, LitColour(c, 1.5f), 0.6f);
}

// 1 Wolf Fang: three claw marks raked down across the disc.
void WolfFangIcon(Canvas& cv, Rgba c) {
  for (int k = -1; k <= 1; ++k) {
    const float dx = 19.0f * k, dy = -5.0f * std::fabs(static_cast<float>(k));
    IconSlash(cv, {kIconMid + 22 + dx, kIconMid - 40 - dy}, {kIconMid + 4 + dx, kIconMid - 2},
              {kIconMid - 20 + dx, kIconMid + 40 + dy}, 13, c);
  }
}

// 2 Gale Dash: a drawn katana flying forwards with the wind streaming behind it.
void GaleDashIcon(Canvas& cv, Rgba c) {
  for (int k = -1; k <= 1; ++k) {
    const float off = 15.0f * k;
    const Point a{kIconMid - 46 + off * 0.7f - (k == 0 ? 6 : 0), kIconMid + 28 + off * 0.7f};
    const Point b{kIconMid - 6 + off * 0.7f, kIconMid - 10 + off * 0.7f};
    cv.Polygon(TaperPath(a, {(a.x + b.x) / 2 + 4 * k, (a.y + b.y) / 2 - 4 * k}, b, k == 0 ? 9.0f : 6.0f, true),
               LitColour(c, 1.3f).WithAlpha(k == 0 ? 230 : 190));
  }
  // The blade runs from the guard at the lower left to its point at the upper right.
  const Point guard{kIconMid - 14, kIconMid + 14}, point{kIconMid + 38, kIconMid - 38};
  cv.Line({guard.x - 2, guard.y + 2}, point, 15, c.WithAlpha(90));
  cv.Polygon({{guard.x - 3, guard.y - 3}, {point.x - 7, point.y + 1}, point, {guard.x + 3, guard.y + 3}},
             {226, 234, 246, 255});
  cv.Polygon({{guard.x + 1, guard.y + 1}, {point.x - 2, point.y + 3}, point, {guard.x + 3, guard.y + 3}},
             LitColour(c, 1.5f));
  cv.Line({guard.x - 8, guard.y - 8}, {guard.x + 8, guard.y + 8}, 6, {255, 217, 51, 255});
  cv.Line({guard.x - 2, guard.y + 2}, {guard.x - 22, guard.y + 22}, 8, {41, 153, 138, 255});
  cv.Circle(guard.x - 23, guard.y + 23, 4, {255, 217, 51, 255});
}

// 3 Photon Barrage: a volley of light lances thrust forwards, bursting at their points.
void PhotonBarrageIcon(Canvas& cv, Rgba c) {
  const float rows[5] = {-26, -13, 0, 13, 26};
  const float reach[5] = {18, 28, 36, 28, 18};
  for (int k = 0; k < 5; ++k) {
    const float y = kIconMid + rows[k] * 0.9f, tipX = kIconMid + reach[k];
    const float tail = kIconMid - 44 + std::fabs(rows[k]) * 0.5f;
    cv.Polygon(TaperPath({tail, y}, {(tail + tipX) / 2, y}, {tipX, y}, k == 2 ? 9.0f : 6.0f, true),
               LitColour(c, 1.15f).WithAlpha(k == 2 ? 230 : 170));
    cv.Polygon({{tipX - 14, y - (k == 2 ? 7.0f : 5.0f)},
                {tipX + (k == 2 ? 10.0f : 7.0f), y},
                {tipX - 14, y + (k == 2 ? 7.0f : 5.0f)}},
               LitColour(c, 1.6f));
  }
  // The burst at the heavy fifth thrust's point.
  const float bx = kIconMid + 40, by = kIconMid;
  cv.Circle(bx, by, 12, c.WithAlpha(110));
  cv.Polygon({{bx, by - 16},
              {bx + 4, by - 4},
              {bx + 14, by},
              {bx + 4, by + 4},
              {bx, by + 16},
              {bx - 4, by + 4},
              {bx - 12, by},
              {bx - 4, by - 4}},
             kIconWhite);
}

// 4 Sky Splitter: the halberd's crescent brought straight down, a flash where it lands, the
// ground cracking and a shock ring rolling out from the blow.
void SkySplitterIcon(Canvas& cv, Rgba c) {
  const float ground = kIconMid + 30;
  IconEllipseBand(cv, kIconMid, ground, 46, 12, 6, c.WithAlpha(150));
  IconEllipseBand(cv, kIconMid, ground, 30, 7.5f, 5, LitColour(c, 1.3f));
  const Rgba crack{255, 236, 220, 255};
  for (int side : {-1, 1}) {
    cv.Line({kIconMid, ground}, {kIconMid + side * 12.0f, ground - 3}, 3.5f, crack);
    cv.Line({kIconMid + side * 12.0f, ground - 3}, {kIconMid + side * 20.0f, ground + 2}, 3, crack);
    cv.Line({kIconMid + side * 20.0f, ground + 2}, {kIconMid + side * 34.0f, ground - 1}, 2.5f, crack);
  }
  // The falling blade's trail either side of the shaft.
  for (int side : {-1, 1})
    cv.Polygon(TaperPath({kIconMid + side * 30.0f, kIconMid - 46}, {kIconMid + side * 31.0f, kIconMid - 30},
                         {kIconMid + side * 29.0f, kIconMid - 10}, 6, true),
               LitColour(c, 1.3f).WithAlpha(170));
  // The halberd's point driven straight down: a broad barbed head on its shaft, edged with
  // the skill's glow.
  const float tipY = ground - 6, barbY = kIconMid - 16;
  cv.Line({kIconMid, kIconMid - 52}, {kIconMid, barbY}, 7, {150, 44, 38, 255});
  cv.Polygon({{kIconMid - 34, barbY - 6}, {kIconMid, barbY + 4}, {kIconMid + 34, barbY - 6}, {kIconMid, tipY + 8}},
             c.WithAlpha(120));
  cv.Polygon({{kIconMid - 28, barbY - 2}, {kIconMid, barbY + 8}, {kIconMid + 28, barbY - 2}, {kIconMid, tipY}},
             {226, 232, 242, 255});
  cv.Polygon({{kIconMid, barbY + 8}, {kIconMid + 28, barbY - 2}, {kIconMid, tipY}}, {180, 188, 206, 255});
  cv.Line({kIconMid - 25, barbY + 1}, {kIconMid - 1, tipY - 5}, 3, LitColour(c, 1.35f));
  cv.Line({kIconMid + 25, barbY + 1}, {kIconMid + 1, tipY - 5}, 3, LitColour(c, 1.35f));
  cv.RoundRectAt(kIconMid - 9, barbY - 2, 18, 8, 3, {255, 204, 70, 255});
  // The flash of the blow.
  cv.Circle(kIconMid, ground - 2, 9, LitColour(c, 1.4f).WithAlpha(160));
  cv.Polygon({{kIconMid, ground - 16},
              {kIconMid + 3, ground - 4},
              {kIconMid + 14, ground - 2},
              {kIconMid + 3, ground},
              {kIconMid, ground + 8},
              {kIconMid - 3, ground},
              {kIconMid - 14, ground - 2},
              {kIconMid - 3, ground - 4}},
             kIconWhite);
}

// 5 Doom Nova: a burning orb at the heart of a blast, rays and a ring of fire thrown out.
void DoomNovaIcon(Canvas& cv, Rgba c) {
  for (int k = 0; k < 12; ++k) {
    const float a = k * 30.0f - 90;
    const float len = k % 2 ? 34.0f : 45.0f;
    const Point tip = PolarPoint(kIconMid, kIconMid, len, a);
    cv.Polygon({PolarPoint(kIconMid, kIconMid, 14, a - 12), tip, PolarPoint(kIconMid, kIconMid, 14, a + 12)},
               LitColour(c, k % 2 ? 1.1f : 1.35f).WithAlpha(k % 2 ? 190 : 240));
  }
  cv.Ring(kIconMid, kIconMid, 32, 26, c.WithAlpha(170));
  cv.Ring(kIconMid, kIconMid, 30, 28, LitColour(c, 1.6f));
  cv.Circle(kIconMid, kIconMid, 21, c.WithAlpha(140));
  LitBall(cv, kIconMid, kIconMid, 16, 16, {255, 170, 60, 255}, 0.0f);
  cv.Circle(kIconMid - 2, kIconMid - 2, 9, {255, 236, 160, 255});
  cv.Circle(kIconMid - 3, kIconMid - 3, 4, kIconWhite);
}

// 6 Iron Quake: stone spikes bursting out of a cracked ground in a line, larger the further
// they go, the hammer's shock at their start.
void IronQuakeIcon(Canvas& cv, Rgba c) {
  const float ground = kIconMid + 24;
  const Rgba stone = MixColour({196, 178, 150, 255}, c, 0.3f);
  cv.Polygon({{kIconMid - 46, ground - 3},
              {kIconMid + 48, ground - 5},
              {kIconMid + 44, ground + 7},
              {kIconMid - 42, ground + 5}},
             LitColour(stone, 0.55f));
  cv.Line({kIconMid - 40, ground + 1}, {kIconMid + 44, ground + 1}, 2.5f, c);
  // The shock of the blow at the left, a star of dust.
  const float sx = kIconMid - 34;
  cv.Circle(sx, ground - 4, 10, c.WithAlpha(110));
  cv.Polygon({{sx, ground - 22},
              {sx + 4, ground - 8},
              {sx + 14, ground - 4},
              {sx + 4, ground},
              {sx, ground + 8},
              {sx - 4, ground},
              {sx - 14, ground - 4},
              {sx - 4, ground - 8}},
             LitColour(c, 1.5f));
  struct Spike {
    float x, h, w;
  };
  const Spike spikes[3] = {{kIconMid - 12, 26, 10}, {kIconMid + 8, 40, 13}, {kIconMid + 31, 56, 16}};
  for (const Spike& s : spikes) {
    const Point apex{s.x + s.h * 0.12f, ground - s.h};
    cv.Polygon({{apex.x, apex.y - 4}, {s.x - s.w - 4, ground + 2}, {s.x + s.w + 4, ground + 2}}, c.WithAlpha(90));
    LitCone(cv, apex, {s.x - s.w, ground + 1}, {s.x + s.w, ground + 1}, stone);
    cv.Line({apex.x, apex.y + 2}, {s.x - s.w * 0.45f, ground - s.h * 0.3f}, 2, LitColour(c, 1.4f));
  }
  for (auto [x, y, r] : std::vector<std::array<float, 3>>{
           {kIconMid - 2, ground - 30, 3.5f}, {kIconMid + 20, ground - 50, 3}, {kIconMid + 44, ground - 40, 2.5f}})
    cv.Circle(x, y, r, LitColour(stone, 1.2f));
}

// 7 Thunder Chain: a bolt striking down, and the two that follow it, smaller, either side.
void ThunderChainIcon(Canvas& cv, Rgba c) {
  auto bolt = [&](float cx, float cy, float s, std::uint8_t alpha) {
    const std::vector<Point> shape{{cx + 0.1f * s, cy - 0.5f * s},   {cx - 0.26f * s, cy + 0.04f * s},
                                   {cx - 0.02f * s, cy + 0.04f * s}, {cx - 0.14f * s, cy + 0.5f * s},
                                   {cx + 0.26f * s, cy - 0.08f * s}, {cx + 0.02f * s, cy - 0.08f * s},
                                   {cx + 0.2f * s, cy - 0.5f * s}};
    std::vector<Point> halo;
    for (const Point& p : shape) halo.push_back({cx + (p.x - cx) * 1.25f, cy + (p.y - cy) * 1.12f});
    cv.Polygon(halo, c.WithAlpha(static_cast<std::uint8_t>(alpha * 0.4f)));
    cv.Polygon(shape, LitColour(c, 1.2f).WithAlpha(alpha));
    std::vector<Point> core;
    for (const Point& p : shape) core.push_back({cx + (p.x - cx) * 0.45f, cy + (p.y - cy) * 0.8f});
    cv.Polygon(core, LitColour(c, 1.75f).WithAlpha(alpha));
  };
  bolt(kIconMid - 29, kIconMid + 10, 46, 200);
  bolt(kIconMid + 29, kIconMid + 10, 46, 200);
  bolt(kIconMid, kIconMid - 2, 84, 255);
}

struct SkillIconArt {
  void (*draw)(Canvas&, Rgba);
  // The colour of the skill's effects in the arena (tools/artgen/combat/SkillDesigns.cpp).
  Rgba colour;
};

const SkillIconArt kSkillIconArt[kSkillIconCount] = {
    {WhirlwindIcon, {230, 102, 255, 255}}, {WolfFangIcon, {115, 199, 255, 255}},
    {GaleDashIcon, {140, 255, 204, 255}},  {PhotonBarrageIcon, {51, 217, 242, 255}},
    {SkySplitterIcon, {255, 77, 56, 255}}, {DoomNovaIcon, {255, 115, 38, 255}},
    {IronQuakeIcon, {255, 199, 77, 255}},  {ThunderChainIcon, {255, 230, 77, 255}},
};

}  // namespace

void WriteSkillIcons(const fs::path& dir) {
  for (int i = 0; i < kSkillIconCount; ++i) {
    const SkillIconArt& art = kSkillIconArt[i];
    Canvas cv(kIconPx, kIconPx);
    // A deep backdrop tinted with the skill's colour: dark enough that a white countdown
    // reads over the greyed icon.
    GlowDisc(cv, kIconMid, kIconMid, kIconDiscR + 2, MixColour({30, 42, 78, 255}, art.colour, 0.3f), {10, 14, 30, 255});
    art.draw(cv, art.colour);
    cv.ClipToCircle(kIconMid, kIconMid, kIconDiscR + 1);
    cv.Ring(kIconMid, kIconMid + 1.5f, kIconDiscR + 2, kIconDiscR - 3, {0, 0, 0, 80});
    BevelRing(cv, kIconMid, kIconMid, kIconRingOuter, kIconDiscR, art.colour);
    SaveOrSay(cv, dir / (std::to_string(i + 1) + ".png"));
  }
}

}  // namespace artgen
