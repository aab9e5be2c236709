#pragma once
// Random numbers: integers from [low, high), floats from [low, high], and a general-purpose
// generator for shuffles. One service per Application, time-seeded unless seeded.
#include <cstdint>
#include <random>

namespace engine {

class RandomService {
 public:
  RandomService();
  explicit RandomService(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // An integer in [low, high); `low` when the range is empty.
  int Range(int low, int high);
  // A float in [low, high], both ends possible.
  float Range(float low, float high);
  // A float in [0, 1].
  float value() { return Range(0.0f, 1.0f); }
  std::mt19937& generator() { return gen_; }

 private:
  std::uint64_t seed_ = 0;
  std::mt19937 gen_;
};

// Static access to the current Application's random service.
class Random {
 public:
  static int Range(int low, int high);
  static float Range(float low, float high);
  static float value();
  static std::mt19937& generator();
};

}  // namespace engine
