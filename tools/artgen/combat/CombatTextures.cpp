#include "CombatTextures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Palette.h"
#include "Pixmap.h"

namespace combatgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

Px Colour(Rgba c, double a = 1) { return {c.r, c.g, c.b, a}; }
Px White(double a) { return {1, 1, 1, Clamp01(a)}; }
Px Shaded(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Centred coordinates: x right, y down the picture (for a ground plane: forward), -1..1.
struct Polar {
  double x, y, r, deg;
  Polar(double u, double v) : x(2 * u - 1), y(2 * v - 1), r(std::hypot(x, y)), deg(std::atan2(y, x) * 180 / kPi) {}
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by, double* along = nullptr) {
  double dx = bx - ax, dy = by - ay;
  double t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  if (along) *along = t;
  return std::hypot(px - (ax + dx * t), py - (ay + dy * t));
}

double PolylineDistance(double px, double py, const std::vector<std::pair<double, double>>& pts) {
  double best = 1e9;
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    best = std::min(best, SegmentDistance(px, py, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second));
  return best;
}

// Where a crescent sweeping from `fromDeg` to `toDeg` covers the point; thicker towards its
// head, which ends sharp. Angles count from the right towards the front of the picture.
double Crescent(const Polar& p, double fromDeg, double toDeg, double outer, double thickTail, double thickHead) {
  double s = (p.deg - fromDeg) / (toDeg - fromDeg);
  if (s < 0 || s > 1) return 0;
  double inner = outer - (thickTail + (thickHead - thickTail) * std::pow(s, 0.8));
  double across = Smooth(inner - 0.03, inner + 0.05, p.r) * (1 - Smooth(outer - 0.015, outer + 0.02, p.r));
  double along = Smooth(0, 0.55, s) * (1 - Smooth(0.94, 1.0, s));
  return across * along * (0.5 + 0.5 * Smooth(inner, outer, p.r));
}

// A slash swept right to left across the front: the first combo strike. The cores are the
// hot edges drawn in white over the blade's coloured trail.
Px Slash0(double u, double v) {
  Polar p(u, v);
  return White(Crescent(p, 12, 168, 0.95, 0.05, 0.36));
}
Px Slash0Core(double u, double v) {
  Polar p(u, v);
  return White(Crescent(p, 30, 166, 0.93, 0.02, 0.1));
}

// The backhand: left to right, lighter, with two speed lines inside the blade's path.
Px Slash1(double u, double v) {
  Polar p(1 - u, v);
  double a = Crescent(p, 20, 160, 0.95, 0.04, 0.26);
  a = std::max(a, 0.55 * Crescent(p, 30, 150, 0.66, 0.02, 0.05));
  a = std::max(a, 0.35 * Crescent(p, 45, 140, 0.52, 0.015, 0.035));
  return White(a);
}
Px Slash1Core(double u, double v) {
  Polar p(1 - u, v);
  return White(Crescent(p, 36, 158, 0.93, 0.015, 0.08));
}

// The overhead finisher: a full half moon, heaviest in its middle.
double HalfMoon(const Polar& p, double thickness) {
  if (p.deg < 0 || p.deg > 180) return 0;
  double s = p.deg / 180;
  double thick = 0.07 * thickness / 0.36 + thickness * std::sin(kPi * s);
  double outer = 0.95, inner = outer - thick;
  double across = Smooth(inner - 0.03, inner + 0.05, p.r) * (1 - Smooth(outer - 0.015, outer + 0.02, p.r));
  return across * std::pow(std::sin(kPi * s), 0.6) * (0.5 + 0.5 * Smooth(inner, outer, p.r));
}
Px Slash2(double u, double v) { return White(HalfMoon(Polar(u, v), 0.36)); }
Px Slash2Core(double u, double v) { return White(HalfMoon(Polar(u, v), 0.1)); }

Px Ring(double u, double v) {
  Polar p(u, v);
  double band = std::exp(-std::pow((p.r - 0.82) / 0.06, 2));
  double fill = 0.18 * Smooth(0.2, 0.8, p.r) * (1 - Smooth(0.8, 0.86, p.r));
  return White(band + fill);
}

Px Glow(double u, double v) {
  Polar p(u, v);
  return White(std::pow(Clamp01(1 - p.r), 2));
}

// Round the sides of a column (u runs around it, v from its foot up): streaks that fade
// upwards; they repeat across, so scrolling them turns the column.
Px Beam(double u, double v) {
  double s1 = 0.5 + 0.5 * std::sin(2 * kPi * 5 * u);
  double s2 = 0.5 + 0.5 * std::sin(2 * kPi * 13 * u + 1.3);
  return White((0.3 + 0.45 * s1 * s1 + 0.25 * s2) * std::pow(1 - v, 1.4));
}

// Plus signs on a repeating field, to rise up a healing column.
Px PlusRise(double u, double v) {
  struct Plus {
    double x, y, size;
  };
  const Plus pluses[] = {{0.22, 0.18, 1.0}, {0.72, 0.42, 0.8}, {0.40, 0.74, 0.65}, {0.88, 0.90, 0.55}};
  double a = 0;
  for (const Plus& p : pluses) {
    double dx = std::fabs(Fract(u - p.x + 0.5) - 0.5), dy = std::fabs(Fract(v - p.y + 0.5) - 0.5);
    double w = 0.028 * p.size, l = 0.085 * p.size;
    double bar =
        std::max(Smooth(w + 0.01, w, dx) * Smooth(l + 0.01, l, dy), Smooth(w + 0.01, w, dy) * Smooth(l + 0.01, l, dx));
    double halo = 0.35 * std::exp(-(dx * dx + dy * dy) / (0.01 * p.size * p.size));
    a = std::max(a, std::max(bar, halo));
  }
  return White(a);
}

// The spark of a hit: four long rays, four short ones and a hot centre.
Px Star(double u, double v) {
  Polar p(u, v);
  double a = std::pow(Clamp01(1 - p.r * 1.6), 3);
  for (int k = 0; k < 8; ++k) {
    double ang = k * kPi / 4, len = k % 2 ? 0.55 : 0.98;
    double along = p.x * std::cos(ang) + p.y * std::sin(ang);
    double perp = std::fabs(-p.x * std::sin(ang) + p.y * std::cos(ang));
    if (along <= 0 || along >= len) continue;
    double t = along / len;
    double width = 0.07 * (1 - t) + 0.004;
    a = std::max(a, Smooth(width, width * 0.3, perp) * (1 - t * 0.6));
  }
  return White(a);
}

// Three claw marks raked across the picture.
Px Claw(double u, double v) {
  Polar p(u, v);
  double a = 0;
  for (int k = -1; k <= 1; ++k) {
    double off = 0.32 * k;
    double along;
    double d = SegmentDistance(p.x, p.y, -0.62 + off, -0.78 + off * 0.3, 0.62 + off, 0.78 + off * 0.3, &along);
    double width = 0.085 * std::sin(kPi * along) + 0.005;
    a = std::max(a, Smooth(width, width * 0.35, d) * (0.6 + 0.4 * along));
  }
  return White(a);
}

Px Bolt(double u, double v) {
  Polar p(u, v);
  const std::vector<std::pair<double, double>> main = {{0.0, -0.98},  {0.22, -0.6}, {-0.16, -0.28}, {0.26, 0.05},
                                                       {-0.12, 0.38}, {0.18, 0.68}, {0.0, 0.98}};
  const std::vector<std::pair<double, double>> branch = {{-0.16, -0.28}, {-0.5, -0.1}, {-0.62, 0.18}};
  double d = std::min(PolylineDistance(p.x, p.y, main), PolylineDistance(p.x, p.y, branch) + 0.015);
  return White(std::max(Smooth(0.05, 0.02, d), 0.55 * std::exp(-std::pow(d / 0.13, 2))));
}

// Dark cracks running out from a blow on the ground.
Px Crack(double u, double v) {
  Polar p(u, v);
  double best = 1e9;
  for (int k = 0; k < 7; ++k) {
    double ang = (k * 360.0 / 7 + 17 * std::sin(k * 2.1)) * kPi / 180;
    std::vector<std::pair<double, double>> pts = {{0, 0}};
    for (int s = 1; s <= 4; ++s) {
      double rr = s * 0.22 * (0.85 + 0.1 * std::cos(k * 3.7 + s));
      double wob = 0.22 * std::sin(k * 5.3 + s * 2.9);
      pts.push_back({rr * std::cos(ang + wob), rr * std::sin(ang + wob)});
    }
    best = std::min(best, PolylineDistance(p.x, p.y, pts) / (1.2 - p.r));
  }
  double a = std::max(Smooth(0.03, 0.012, best), 0.55 * Clamp01(1 - p.r / 0.28));
  return {0.22, 0.17, 0.12, a * (1 - Smooth(0.85, 0.98, p.r))};
}

// Streaks of wind that repeat across, to scroll along a dash.
Px Wind(double u, double v) {
  double a = 0;
  for (int k = 0; k < 6; ++k) {
    double row = 0.12 + 0.15 * k + 0.03 * std::sin(k * 7.1);
    double across = std::exp(-std::pow((v - row) / (0.018 + 0.01 * (k % 2)), 2));
    double seg = std::pow(0.5 + 0.5 * std::sin(2 * kPi * (u * (1 + k % 3) + k * 0.37)), 3);
    a = std::max(a, across * seg);
  }
  return White(a);
}

Px Swirl(double u, double v) {
  Polar p(u, v);
  double th = std::atan2(p.y, p.x);
  double arms = std::pow(0.5 + 0.5 * std::cos(3 * th - 7 * p.r), 4);
  return White(arms * Smooth(0.12, 0.35, p.r) * (1 - Smooth(0.86, 1.0, p.r)) + 0.15 * Clamp01(1 - p.r));
}

// A shock wave: bright at its front, fading inwards.
Px Nova(double u, double v) {
  Polar p(u, v);
  return White(std::pow(Smooth(0.3, 0.88, p.r), 2) * (1 - Smooth(0.9, 0.97, p.r)));
}

// A circle of power: two rings, a six-pointed star and a bead at each point.
Px Rune(double u, double v) {
  Polar p(u, v);
  auto line = [](double d, double w) { return Smooth(w + 0.012, w, d); };
  double a = std::max(line(std::fabs(p.r - 0.93), 0.018), line(std::fabs(p.r - 0.79), 0.01));
  std::vector<std::pair<double, double>> tips;
  for (int k = 0; k < 6; ++k) {
    double ang = (90 + 60 * k) * kPi / 180;
    tips.push_back({0.78 * std::cos(ang), 0.78 * std::sin(ang)});
  }
  for (int k = 0; k < 6; ++k) {
    const auto& a0 = tips[k];
    const auto& a1 = tips[(k + 2) % 6];
    a = std::max(a, line(SegmentDistance(p.x, p.y, a0.first, a0.second, a1.first, a1.second), 0.01));
    a = std::max(a, line(std::fabs(std::hypot(p.x - a0.first, p.y - a0.second) - 0.06), 0.01));
  }
  for (int k = 0; k < 24; ++k) {
    double ang = (k * 15 + 7.5) * kPi / 180;
    double d = std::hypot(p.x - 0.86 * std::cos(ang), p.y - 0.86 * std::sin(ang));
    a = std::max(a, line(d, 0.012 + 0.008 * (k % 3 == 0)));
  }
  return White(a * 0.95 + 0.12 * Clamp01(1 - p.r));
}

// Flagstones of warm sandstone in rows that overlap by half a stone; they repeat both ways.
Px Ground(double u, double v) {
  const int rows = 4, cols = 4;
  int row = static_cast<int>(v * rows);
  double shift = (row % 2) * 0.5 / cols;
  double cu = Fract(u + shift) * cols;
  int col = static_cast<int>(cu);
  double fu = cu - col, fv = v * rows - row;
  double edge = std::min({fu, 1 - fu, fv, 1 - fv}) / cols;
  double grain = 0.9 + 0.14 * Fbm(u * 8, v * 8, 8, 3);
  if (edge < 0.006) return Shaded(palette::kGrout, grain);
  double stone = 0.9 + 0.16 * Noise(row * 7.0 + col, row * 3.0 + col * 5, 1000, 9);
  double bevel = 1 - 0.14 * (1 - Smooth(0.006, 0.03, edge));
  Px c = Shaded(palette::kSandstone, stone * grain * bevel);
  // A faint warm fleck here and there.
  double fleck = Smooth(0.78, 0.86, Fbm(u * 16, v * 16, 16, 21));
  return Mix(c, Colour(palette::kSandstone.Darker(0.25)), 0.25 * fleck);
}

// The mosaic disc at the heart of the arena: a terracotta and cream border, rings of stone,
// and the eight-pointed star of the arena in the match screen's red and gold.
Px Plaza(double u, double v) {
  Polar p(u, v);
  double grain = 0.92 + 0.1 * Fbm(u * 10, v * 10, 10, 5);
  Rgba cream = palette::kSandstone.Lighter(0.35);
  if (p.r > 0.8) {
    // A border of long terracotta and sandstone blocks, calm enough to stay readable up close.
    const double pieces = 28;
    int seg = static_cast<int>((p.deg + 180) / 360 * pieces);
    double fs = Fract((p.deg + 180) / 360 * pieces);
    bool line = fs < 0.03 || p.r < 0.812 || p.r > 0.988;
    if (line) return Shaded(palette::kGrout, grain);
    Rgba terracotta = palette::kAttackRed.Lighter(0.35);
    Rgba c = seg % 2 ? terracotta : palette::kSandstone.Lighter(0.15);
    return Shaded(c, grain * (0.96 + 0.06 * Noise(seg * 3.0, 1, 1000, 23)));
  }
  if (p.r > 0.775) return Shaded(palette::kGold.Darker(0.25), grain);
  // The star: eight points, long ones on the axes.
  double th = std::atan2(p.y, p.x);
  double k = std::fabs(std::cos(4 * th));
  double longPoint = std::fabs(std::cos(2 * th)) > 0.7071 ? 1.0 : 0.72;
  double starR = 0.12 + (0.52 * longPoint - 0.12) * std::pow(k, 3);
  if (p.r < 0.07) return Shaded(palette::kNavy, grain);
  if (p.r < starR) {
    bool left = std::sin(8 * th) > 0;
    return Shaded(left ? palette::kAttackRed : palette::kAttackRed.Darker(0.25), grain);
  }
  if (p.r < starR + 0.025) return Shaded(palette::kGold, grain);
  // Rings of stones round the star.
  int ring = static_cast<int>(p.r * 9);
  double fr = Fract(p.r * 9);
  int pieces = 6 + ring * 6;
  double fa = Fract((p.deg + 180) / 360 * pieces + ring * 0.5);
  if (fr < 0.06 || fa < 0.05) return Shaded(palette::kGrout, grain);
  double stone = 0.92 + 0.12 * Noise(ring * 13.0 + std::floor((p.deg + 180) / 360 * pieces), ring * 5.0, 1000, 4);
  return Shaded(cream, grain * stone);
}

Px Grass(double u, double v) {
  double n = Fbm(u * 4, v * 4, 4, 11);
  Px c = Mix(Colour(palette::kGrassDark), Colour(palette::kGrass), Smooth(0.25, 0.75, n));
  double tuft = Smooth(0.7, 0.8, Fbm(u * 24, v * 24, 24, 17));
  return Mix(c, Colour(palette::kGrass.Lighter(0.2)), 0.35 * tuft);
}

// Slate cobbles for the soldiers' road, with a pale kerb down each side.
Px Road(double u, double v) {
  if (u < 0.07 || u > 0.93) {
    double inner = u < 0.5 ? 0.07 - u : u - 0.93;
    double k = inner < 0.012 ? 0.7 : 1.0;
    double joint = Fract(v * 4) < 0.03 ? 0.8 : 1.0;
    return Shaded(palette::kWallStone, k * joint * (0.94 + 0.08 * Fbm(u * 8, v * 8, 8, 2)));
  }
  const int rows = 6, cols = 5;
  double w = (u - 0.07) / 0.86;
  int row = static_cast<int>(v * rows);
  double cu = Fract(w + (row % 2) * 0.1) * cols;
  int col = static_cast<int>(cu);
  double fu = cu - col - 0.5, fv = v * rows - row - 0.5;
  double d = std::pow(std::pow(std::fabs(fu), 3) + std::pow(std::fabs(fv), 3), 1.0 / 3);
  if (d > 0.44) return Shaded(palette::kSlate.Darker(0.35), 1);
  double stone = 0.88 + 0.18 * Noise(row * 11.0 + col, col * 3.0, 1000, 8);
  double dome = 1.06 - 0.25 * d;
  return Shaded(palette::kSlate, stone * dome);
}

// Courses of dressed stone: four blocks a row, every other row shifted by half a block.
Px Wall(double u, double v) {
  const int rows = 3, cols = 4;
  int row = static_cast<int>(v * rows);
  double cu = Fract(u + (row % 2) * 0.125) * cols;
  int col = static_cast<int>(cu);
  double fu = cu - col, fv = v * rows - row;
  double edge = std::min(std::min(fu, 1 - fu) / cols, std::min(fv, 1 - fv) / rows * 0.5);
  if (edge < 0.008) return Shaded(palette::kWallShade, 0.9);
  double stone = 0.9 + 0.14 * Noise(row * 5.0 + col, col * 9.0, 1000, 6);
  double bevel = 1 - 0.16 * (1 - Smooth(0.008, 0.03, edge));
  return Shaded(palette::kWallStone, stone * bevel * (0.93 + 0.1 * Fbm(u * 8, v * 4, 8, 12)));
}

// Overlapping round tiles; round a cone, u runs round it and v from its rim to its tip.
Px RoofTiles(double u, double v) {
  const int rows = 7, cols = 12;
  double fv = v * rows;
  int row = static_cast<int>(fv);
  double cu = Fract(u + (row % 2) * 0.5 / cols) * cols;
  double fu = cu - std::floor(cu) - 0.5;
  double y = fv - row;
  // Each tile's rounded lower edge sits at the bottom of its row.
  double lip = 0.32 * std::sqrt(std::max(0.0, 0.25 - fu * fu)) * 2;
  double shade = y < lip ? 0.72 + 0.3 * (y / std::max(lip, 1e-3)) : 1.0 - 0.18 * (y - lip);
  return Shaded(palette::kRoof, shade * (0.95 + 0.08 * Noise(std::floor(cu), row, 1000, 14)));
}

// A hanging banner: red cloth, a gold border and the arena's star, cut into two tails.
Px Banner(double u, double v) {
  double tail = v > 0.82 ? (v - 0.82) * 2.2 : -1;
  if (std::fabs(u - 0.5) < tail) return {};
  Polar p(u, (v - 0.38) * 2 + 0.5);
  bool border = u < 0.08 || u > 0.92 || v < 0.05;
  if (border) return Colour(palette::kGold);
  double th = std::atan2(p.y, p.x);
  double starR = 0.18 + 0.4 * std::pow(std::fabs(std::cos(2.5 * th + kPi / 2)), 8);
  if (p.r < starR) return Colour(palette::kGold.Lighter(0.2));
  if (std::fabs(p.r - 0.62) < 0.03) return Colour(palette::kGold);
  double fold = 0.9 + 0.1 * std::sin(u * kPi * 6);
  return Shaded(palette::kAttackRed, fold);
}

void Paint(const std::filesystem::path& assets, const char* path, int w, int h, Px (*painter)(double, double)) {
  Pixmap pm(w, h);
  pm.Shade(painter);
  pm.Save(assets / (std::string(path) + ".png"));
}

}  // namespace

void WriteCombatTextures(const std::filesystem::path& assets) {
  Paint(assets, tex::kSlash0, 128, 128, Slash0);
  Paint(assets, tex::kSlash1, 128, 128, Slash1);
  Paint(assets, tex::kSlash2, 128, 128, Slash2);
  Paint(assets, tex::kSlash0Core, 128, 128, Slash0Core);
  Paint(assets, tex::kSlash1Core, 128, 128, Slash1Core);
  Paint(assets, tex::kSlash2Core, 128, 128, Slash2Core);
  Paint(assets, tex::kRing, 128, 128, Ring);
  Paint(assets, tex::kGlow, 64, 64, Glow);
  Paint(assets, tex::kBeam, 64, 64, Beam);
  Paint(assets, tex::kPlusRise, 64, 64, PlusRise);
  Paint(assets, tex::kStar, 64, 64, Star);
  Paint(assets, tex::kClaw, 128, 128, Claw);
  Paint(assets, tex::kBolt, 64, 128, Bolt);
  Paint(assets, tex::kCrack, 128, 128, Crack);
  Paint(assets, tex::kWind, 64, 64, Wind);
  Paint(assets, tex::kSwirl, 128, 128, Swirl);
  Paint(assets, tex::kNova, 128, 128, Nova);
  Paint(assets, tex::kRune, 128, 128, Rune);
  Paint(assets, tex::kGround, 512, 512, Ground);
  Paint(assets, tex::kPlaza, 1024, 1024, Plaza);
  Paint(assets, tex::kGrass, 128, 128, Grass);
  Paint(assets, tex::kRoad, 256, 256, Road);
  Paint(assets, tex::kWall, 128, 64, Wall);
  Paint(assets, tex::kRoofTiles, 64, 64, RoofTiles);
  Paint(assets, tex::kBanner, 64, 128, Banner);
}

}  // namespace combatgen
