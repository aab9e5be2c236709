#pragma once
// Random numbers: integers from [low, high), floats from [low, high], and a general-purpose
// generator for shuffles. One service per Application, time-seeded unless seeded.
//
// A run can be cut into streams: StartStream(n) restarts the draws from the run's seed and n,
// so what is drawn after it does not depend on how many draws came before (a round meets the
// same bots however long the menu was open, and however many draws its downloads cost).
#include <cstdint>
#include <random>

namespace engine {

class RandomService {
 public:
  RandomService();
  explicit RandomService(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed);
  // The run's seed, as given or drawn from the clock.
  std::uint64_t seed() const { return seed_; }
  // The draws from here on are stream `stream` of the run's seed.
  void StartStream(std::uint64_t stream);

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
  static void StartStream(std::uint64_t stream);
};

}  // namespace engine
