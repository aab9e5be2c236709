#pragma once
// A picture painted pixel by pixel from a function of its texture coordinates, the way a
// shader would: every texture of the fight is a few lines of maths, which keeps them small,
// sharp at any size and easy to change together.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace combatgen {

struct Px {
  double r = 0, g = 0, b = 0, a = 0;
};

inline Px Mix(Px a, Px b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// `top` laid over `bottom` by its alpha.
inline Px Over(Px bottom, Px top) {
  double a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return {};
  auto ch = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}
inline double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline double Smooth(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline double Fract(double v) { return v - std::floor(v); }

// Value noise that repeats every `period` cells, so tiles join without a seam.
double Noise(double x, double y, int period, unsigned seed = 1);
// Four octaves of it, 0..1.
double Fbm(double x, double y, int period, unsigned seed = 1);

class Pixmap {
 public:
  Pixmap(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // u across, v down, both 0..1 at pixel centres; four samples a pixel smooth the edges.
  void Shade(const std::function<Px(double u, double v)>& f);
  bool Save(const std::filesystem::path& file) const;

 private:
  int w_, h_;
  std::vector<Px> px_;
};

}  // namespace combatgen
