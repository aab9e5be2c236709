// One frame of a scene of 1,000 objects with three components each.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace {

using namespace engine;

// Three small behaviours of the kinds a fighter carries: one that moves every update, one
// that counts down on the fixed step, one that only follows in the late update.
struct Mover : Component {
  Vector3 velocity{0.1f, 0, 0.2f};
  void Update() override { transform()->Translate(velocity * Time::deltaTime()); }
};
struct Countdown : Component {
  float left = 5.0f;
  void FixedUpdate() override {
    if (left > 0)
      left -= Time::fixedDeltaTime();
    else
      left = 5.0f;
  }
};
struct Follower : Component {
  float height = 0;
  void LateUpdate() override { height = transform()->localPosition().y + 1.0f; }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  ApplicationConfig cfg;
  cfg.seed = 1;
  Application app(cfg);
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = GameObject::Create("Obj" + std::to_string(i));
    go->AddComponent<Mover>();
    go->AddComponent<Countdown>();
    go->AddComponent<Follower>();
  }
  app.Step();  // everything started
  for (auto _ : state) app.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
