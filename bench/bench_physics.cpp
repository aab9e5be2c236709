// One physics step of an arena-sized world: 100 fighter capsules on a floor among 300 static
// boxes, and the 20 short ray casts of ground and obstacle tests. Target: at most 0.5 ms per
// step in a Release build.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

struct Arena {
  Application app{ApplicationConfig{true, 0.02, 1}};
  PhysicsWorld& world = app.GetOrAddService<PhysicsWorld>();
  std::vector<Rigidbody*> fighters;

  Arena() {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {80, 1, 80};
    // 300 props: crates and pillars on a loose grid, between the fighters' lanes.
    for (int i = 0; i < 300; ++i) {
      GameObject* prop = GameObject::Create("Prop");
      float x = -36.0f + 4.0f * static_cast<float>(i % 19);
      float z = -36.0f + 4.5f * static_cast<float>(i / 19);
      prop->transform()->SetPosition({x, 1.0f, z});
      prop->transform()->SetEulerAngles({0, 15.0f * static_cast<float>(i % 6), 0});
      prop->AddComponent<BoxCollider>()->size = {1.0f + 0.1f * static_cast<float>(i % 3), 2, 1};
    }
    for (int i = 0; i < 100; ++i) {
      GameObject* f = GameObject::Create("Fighter");
      f->transform()->SetPosition(
          {-34.0f + 4.0f * static_cast<float>(i % 18), 0.0f, -34.0f + 6.0f * static_cast<float>(i / 18)});
      auto* rb = f->AddComponent<Rigidbody>();
      rb->constraints = RigidbodyConstraints::FreezeRotation;
      auto* capsule = f->AddComponent<CapsuleCollider>();
      capsule->center = {0, 1, 0};
      capsule->radius = 0.4f;
      fighters.push_back(rb);
    }
    for (int i = 0; i < 50; ++i) world.FixedStep();  // settle onto the floor
  }

  // The fighters walk by moving their transforms, as the game's movement does.
  void Walk(int step) {
    float dir = (step / 50) % 2 ? -1.0f : 1.0f;
    for (size_t i = 0; i < fighters.size(); i += 2) fighters[i]->transform()->Translate({dir * 8.0f * 0.02f, 0, 0});
  }

  int CastRays() {
    int hits = 0;
    for (size_t i = 0; i < 20; ++i) {
      Vector3 p = fighters[i * 5]->transform()->position();
      hits += Physics::Raycast(p + Vector3(0, 0.05f, 0), Vector3::down(), 0.1f) ? 1 : 0;
    }
    return hits;
  }
};

void BM_PhysicsStepIdle(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Arena arena;
  for (auto _ : state) {
    benchmark::DoNotOptimize(arena.CastRays());
    arena.world.FixedStep();
  }
}
BENCHMARK(BM_PhysicsStepIdle)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWalking(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Arena arena;
  int step = 0;
  for (auto _ : state) {
    arena.Walk(step++);
    benchmark::DoNotOptimize(arena.CastRays());
    arena.world.FixedStep();
  }
}
BENCHMARK(BM_PhysicsStepWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
