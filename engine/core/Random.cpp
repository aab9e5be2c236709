#include "engine/core/Random.h"

#include <chrono>

#include "engine/core/Application.h"

namespace engine {

RandomService::RandomService() {
  Seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void RandomService::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  gen_.seed(seq);
}

void RandomService::StartStream(std::uint64_t stream) {
  // Four words, so that no stream of one seed starts where the run of another seed does.
  std::seed_seq seq{static_cast<std::uint32_t>(seed_), static_cast<std::uint32_t>(seed_ >> 32),
                    static_cast<std::uint32_t>(stream), static_cast<std::uint32_t>(stream >> 32)};
  gen_.seed(seq);
}

int RandomService::Range(int low, int high) {
  if (high <= low) return low;
  std::uniform_int_distribution<long long> d(low, static_cast<long long>(high) - 1);
  return static_cast<int>(d(gen_));
}

float RandomService::Range(float low, float high) {
  // u covers [0, 1] with both ends reachable.
  double u = static_cast<double>(gen_() - std::mt19937::min()) /
             static_cast<double>(std::mt19937::max() - std::mt19937::min());
  return static_cast<float>(low + (static_cast<double>(high) - low) * u);
}

int Random::Range(int low, int high) { return Application::Current().random().Range(low, high); }
float Random::Range(float low, float high) { return Application::Current().random().Range(low, high); }
float Random::value() { return Application::Current().random().value(); }
std::mt19937& Random::generator() { return Application::Current().random().generator(); }
void Random::StartStream(std::uint64_t stream) { Application::Current().random().StartStream(stream); }

}  // namespace engine
