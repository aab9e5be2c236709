#include "WorldTextures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../combat/Pixmap.h"
#include "WorldPalette.h"

namespace combatgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

Px Colour(Rgba c, double a = 1) { return {c.r, c.g, c.b, a}; }
Px Shaded(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Distance to the nearest edge of the unit square, in texture units.
double EdgeDistance(double u, double v) { return std::min({u, 1 - u, v, 1 - v}); }

// A sash window: a cream frame, a cross of glazing bars and four panes of sky, the upper
// left of each catching the light.
Px Window(double u, double v) {
  double edge = EdgeDistance(u, v);
  if (edge < 0.1) return Shaded(palette::kPlaster, edge < 0.03 ? 0.8 : 1.0);
  if (std::fabs(u - 0.5) < 0.035 || std::fabs(v - 0.5) < 0.035) return Shaded(palette::kPlaster, 0.95);
  double pu = Fract((u - 0.1) / 0.4), pv = Fract((v - 0.1) / 0.4);
  double shine = std::exp(-std::pow((pu + pv - 0.55) / 0.12, 2));
  Px glass = Shaded(palette::kSky.Darker(0.35), 0.85 + 0.3 * pv);
  return Mix(glass, Colour(palette::kWhiteHot), 0.5 * shine);
}

// A plank door in a dark frame with iron bands and a brass ring.
Px Door(double u, double v) {
  double edge = EdgeDistance(u, v * 0.5);
  if (edge < 0.06) return Shaded(palette::kTimber, 0.6);
  int plank = static_cast<int>(u * 4);
  double fu = u * 4 - plank;
  double k = 0.9 + 0.12 * Noise(plank * 7.0, v * 12, 1000, 31);
  if (fu < 0.05 || fu > 0.95) k *= 0.7;
  if (std::fabs(v - 0.25) < 0.025 || std::fabs(v - 0.75) < 0.025) return Shaded(palette::kGunmetal, 1.1);
  if (std::hypot((u - 0.78) * 2, v - 0.52) < 0.05) return Colour(palette::kBrass);
  return Shaded(palette::kWood, k);
}

// Cream plaster framed by dark timber, with one brace across: the upper storey of a house.
Px Plaster(double u, double v) {
  double edge = EdgeDistance(u, v);
  double brace = std::fabs(u - v) / std::sqrt(2.0);
  if (edge < 0.06 || brace < 0.035) return Shaded(palette::kTimber, 0.95 + 0.1 * Noise(u * 30, v * 30, 1000, 5));
  return Shaded(palette::kPlaster, 0.93 + 0.09 * Fbm(u * 6, v * 6, 6, 41));
}

// A crate side: three planks inside a frame, braced corner to corner.
Px Crate(double u, double v) {
  double edge = EdgeDistance(u, v);
  double brace = std::fabs(u - v) / std::sqrt(2.0);
  double grain = 0.92 + 0.12 * Noise(u * 3, v * 40, 1000, 17);
  Rgba wood = palette::kWood.Lighter(0.22);
  if (edge < 0.1) return Shaded(wood.Darker(0.12), grain * (edge < 0.015 ? 0.7 : 1.0));
  if (brace < 0.06) return Shaded(wood.Darker(0.05), grain * (brace > 0.05 ? 0.75 : 1.0));
  double row = Fract(v * 3);
  return Shaded(wood, grain * (row < 0.04 ? 0.72 : 1.0));
}

// Market awning: red and cream stripes.
Px Awning(double u, double v) {
  bool red = static_cast<int>(u * 6) % 2 == 0;
  double fold = 0.92 + 0.08 * std::cos(Fract(u * 6) * 2 * kPi);
  return Shaded(red ? palette::kArmyRed.Lighter(0.1) : palette::kPlaster, fold);
}

// Warning stripes: yellow and black at 45 degrees, repeating both ways.
Px Hazard(double u, double v) {
  bool yellow = Fract((u + v) * 3) < 0.5;
  return yellow ? Colour(palette::kHazard) : Shaded(palette::kGunmetal, 0.55);
}

// A pane of glass: nearly clear, a white rim and two bright streaks across it.
Px GlassPane(double u, double v) {
  double streak =
      std::max(std::exp(-std::pow((u + v - 0.7) / 0.05, 2)), 0.6 * std::exp(-std::pow((u + v - 0.9) / 0.025, 2)));
  double rim = EdgeDistance(u, v) < 0.04 ? 1 : 0;
  Px c = Mix(Colour(palette::kGlass.Lighter(0.2)), Colour(palette::kWhiteHot), Clamp01(streak + 0.6 * rim));
  c.a = Clamp01(0.28 + 0.5 * streak + 0.4 * rim);
  return c;
}

// The round stone pad of an army post: slate flags in a ring, a brass rim with bolts and a
// dark centre.
Px Pad(double u, double v) {
  double x = 2 * u - 1, y = 2 * v - 1, r = std::hypot(x, y);
  double deg = std::atan2(y, x) * 180 / kPi + 180;
  double grain = 0.92 + 0.1 * Fbm(u * 8, v * 8, 8, 51);
  if (r > 0.9) {
    double bolt = std::hypot(x - 0.95 * std::cos(std::round(deg / 30) * 30 * kPi / 180 - kPi),
                             y - 0.95 * std::sin(std::round(deg / 30) * 30 * kPi / 180 - kPi));
    return bolt < 0.035 ? Shaded(palette::kGunmetal, 1.2) : Shaded(palette::kBrass, grain * (r > 0.97 ? 0.8 : 1.0));
  }
  if (r < 0.22) return Shaded(palette::kSlate, 0.7 * grain);
  if (std::fabs(r - 0.22) < 0.02 || std::fabs(r - 0.56) < 0.015) return Shaded(palette::kGrout, grain);
  int ring = r < 0.56 ? 0 : 1;
  double pieces = ring ? 16 : 8;
  double fa = Fract(deg / 360 * pieces + ring * 0.5);
  if (fa < 0.04) return Shaded(palette::kGrout, grain);
  double stone = 0.9 + 0.15 * Noise(std::floor(deg / 360 * pieces) * 5.0 + ring * 13, ring * 7.0, 1000, 52);
  return Shaded(palette::kSlate.Lighter(0.25), stone * grain);
}

// Whether (x, y) lies inside the polygon (crossing number).
bool Inside(double x, double y, const std::vector<std::pair<double, double>>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto& [xi, yi] = poly[i];
    const auto& [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The army's mark: a red five-pointed star on olive in a white ring, clear outside.
Px Emblem(double u, double v) {
  double x = 2 * u - 1, y = 1 - 2 * v, r = std::hypot(x, y);
  if (r > 0.98) return {};
  if (r > 0.82) return Colour(palette::kPlaster);
  std::vector<std::pair<double, double>> star;
  for (int k = 0; k < 10; ++k) {
    double a = kPi / 2 + k * kPi / 5, rr = k % 2 ? 0.3 : 0.74;
    star.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  return Inside(x, y, star) ? Colour(palette::kArmyRed) : Shaded(palette::kOliveDark, 1.1);
}

// The launch plate: teal with three gold chevrons pointing up its middle.
Px Launch(double u, double v) {
  double x = 2 * u - 1, y = 1 - 2 * v;
  double r = std::hypot(x, y);
  if (r > 0.86) return Colour(palette::kHazard);
  for (int k = 0; k < 3; ++k) {
    double cy = -0.45 + 0.38 * k;
    double d = std::fabs(y - cy + std::fabs(x) * 0.8);
    if (d < 0.09 && std::fabs(x) < 0.5) return Colour(palette::kGold);
  }
  return Shaded(palette::kShutter, 0.9 + 0.15 * (1 - r));
}

void Paint(const std::filesystem::path& assets, const char* path, int w, int h, Px (*painter)(double, double)) {
  Pixmap pm(w, h);
  pm.Shade(painter);
  pm.Save(assets / (std::string(path) + ".png"));
}

}  // namespace

void WriteWorldTextures(const std::filesystem::path& assets) {
  Paint(assets, tex::kWindow, 64, 64, Window);
  Paint(assets, tex::kDoor, 32, 64, Door);
  Paint(assets, tex::kPlaster, 64, 64, Plaster);
  Paint(assets, tex::kCrate, 64, 64, Crate);
  Paint(assets, tex::kAwning, 64, 32, Awning);
  Paint(assets, tex::kHazard, 32, 32, Hazard);
  Paint(assets, tex::kGlassPane, 64, 64, GlassPane);
  Paint(assets, tex::kPad, 128, 128, Pad);
  Paint(assets, tex::kEmblem, 64, 64, Emblem);
  Paint(assets, tex::kLaunch, 64, 64, Launch);
}

}  // namespace combatgen
