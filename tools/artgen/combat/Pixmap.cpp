/*
 * Computes tileable noise from hashed grid points, and turns a colour function into pixels that
 * are written out as a PNG. Fbm layers Noise, while Shade fills the pixel buffer that Save
 * converts to bytes.
 */
#include "Pixmap.h"

#include <iostream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace combatgen {

namespace {
// Unsigned arithmetic wraps by definition, so equal inputs give equal values on every run. The low
// 24 bits are scaled to 0..1, both ends included.
double Hash(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}
// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 4) gives
// 3. The period must be positive.
int Wrap(int v, int period) { return ((v % period) + period) % period; }
}  // namespace

double Noise(double x, double y, int period, unsigned seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int dx, int dy) { return Hash(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed); };
  double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
  double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
  return top + (bottom - top) * sy;
}

double Fbm(double x, double y, int period, unsigned seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < 4; ++o) {
    // Coordinates and period double together, so every octave still repeats over the span of the
    // first. The weights sum to 0.9375, and dividing by that sum restores the 0..1 range.
    sum += Noise(x, y, period, seed + static_cast<unsigned>(o)) * amp;
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5;
  }
  return sum / norm;
}

void Pixmap::Shade(const std::function<Px(double, double)>& f) {
  const double offsets[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Px sum;
      for (const auto& o : offsets) {
        Px p = f((x + o[0]) / w_, (y + o[1]) / h_);
        // Colours are averaged by their coverage, so soft edges keep their colour.
        sum.r += p.r * p.a;
        sum.g += p.g * p.a;
        sum.b += p.b * p.a;
        sum.a += p.a;
      }
      Px& d = px_[static_cast<size_t>(y * w_ + x)];
      // Alpha is divided by the fixed four samples, colour by the summed alpha: two opaque red
      // samples and two clear ones give full red at alpha 0.5. The test avoids dividing by zero on
      // a fully clear pixel.
      d = sum.a > 0 ? Px{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4} : Px{1, 1, 1, 0};
    }
}

bool Pixmap::Save(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::uint8_t> bytes(px_.size() * 4);
  auto b = [](double v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (size_t i = 0; i < px_.size(); ++i) {
    bytes[i * 4 + 0] = b(px_[i].r);
    bytes[i * 4 + 1] = b(px_[i].g);
    bytes[i * 4 + 2] = b(px_[i].b);
    bytes[i * 4 + 3] = b(px_[i].a);
  }
  if (stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4)) return true;
  std::cerr << "arena-combatgen: cannot write " << file << "\n";
  return false;
}

}  // namespace combatgen
