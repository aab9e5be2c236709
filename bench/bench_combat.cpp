// The fight's cost: a whole timed round of six fighters in the full arena (its trees, buildings,
// obstacles, soldiers, vehicles and towers) and on the same ground alone, headless, and a step of the same scene with
// bare physics only (the same bodies and colliders and as many rays as the fight casts, no game logic), so that the
// game logic's share of a step is a ratio of two figures of one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ArenaApp.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"

namespace {

using bench_support::ArenaApp;

// Rays the fight cast per fixed step in the last timed round: the bare step casts as many.
double raysPerStep = 0;

// Who is in the arena: fighters, items and NPCs.
struct Census {
  double fighters = 0, items = 0, npcs = 0;
};
Census CountArena() {
  Census c;
  if (game::Combat_Controller* world = game::Combat_Controller::Instance()) {
    if (world->playerController) c.fighters = static_cast<double>(world->playerController->Players.size());
    if (world->itemController) c.items = static_cast<double>(world->itemController->Items.size());
    if (world->npcController) c.npcs = static_cast<double>(world->npcController->NPCs.size());
  }
  return c;
}

// Loads the arena scene on a timed round of mode 1 (SingleTimer, 120 s, six fighters), the
// human on the bot brain. The arena is filled on its first frame; without its inhabitants the
// item spawner finds no city, so no item and no NPC is placed and the fighters fight alone.
void LoadTimedRound(ArenaApp& world, bool inhabitants = true) {
  game::Combat_ActionRole::SetBotDrivesHuman(true);
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  world.app().scenes().LoadSceneNow("FrameGame");
  if (inhabitants) return;
  game::Combat_Controller* registry = game::Combat_Controller::Instance();
  if (registry && registry->itemController)
    for (engine::Transform* city : registry->itemController->transform()->children())
      if (city->gameObject()->name() == "City") city->gameObject()->SetName("Unpeopled");
}

// Plays the loaded round from the arena's first frame to its end. (Not inlined, so that an
// instruction count can be taken of it alone: valgrind --toggle-collect='*PlayTimedRound*'.)
[[gnu::noinline]] void PlayTimedRound(ArenaApp& world, Census& census) {
  world.app().Step();
  census = CountArena();
  while (game::IOManagerData::RoundData->GameState != game::IOGameState::GameOver) world.app().Step();
}

// One whole round from the arena's first frame (the fighters, items and NPCs placed), with the
// HUD and its start countdown, to the round's end: a round as it plays in a running game, whose
// templates, animations and sounds the round before has loaded. (The first round of a session
// pays for reading them once; the boot benchmark measures the start.)
void BM_TimedRoundHeadless(benchmark::State& state) {
  const bool inhabitants = state.range(0) != 0;
  long long steps = 0, rays = 0;
  Census census;
  ArenaApp world;
  engine::PhysicsWorld& physics = world.app().GetOrAddService<engine::PhysicsWorld>();
  LoadTimedRound(world, inhabitants);
  while (game::IOManagerData::RoundData->GameState != game::IOGameState::GameOver) world.app().Step();
  for (auto _ : state) {
    state.PauseTiming();
    LoadTimedRound(world, inhabitants);
    const long long stepsBefore = world.app().time().fixedStepCount();
    const long long raysBefore = physics.raycastCount();
    state.ResumeTiming();
    PlayTimedRound(world, census);
    state.PauseTiming();
    steps += world.app().time().fixedStepCount() - stepsBefore;
    rays += physics.raycastCount() - raysBefore;
    state.ResumeTiming();
  }
  const double castPerStep = steps > 0 ? static_cast<double>(rays) / static_cast<double>(steps) : 0;
  if (inhabitants) raysPerStep = castPerStep;  // the bare step copies the full arena
  state.counters["fighters"] = census.fighters;
  state.counters["items"] = census.items;
  state.counters["npcs"] = census.npcs;
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["rays_per_step"] = castPerStep;
  // Time per fixed step, in seconds (20 microseconds read "20u").
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Seconds of play per second of running: 1k is a thousand times real time.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(steps) * engine::Time::fixedDeltaTime(), benchmark::Counter::kIsRate);
}
// 1: the full arena; 0: the fighters alone on the same ground.
BENCHMARK(BM_TimedRoundHeadless)
    ->ArgName("inhabitants")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The same scene with no fight: the arena filled as the round opens it, then each fixed step
// every fighter and soldier body walks in circles and as many rays are cast as the fight cast
// per step in the timed round (ground rays and rays ahead, in turn), on the physics step alone.
void BM_BarePhysicsStep(benchmark::State& state) {
  ArenaApp world;
  engine::Application& app = world.app();
  LoadTimedRound(world);
  app.Step();
  const Census census = CountArena();
  std::vector<engine::Transform*> bodies;
  auto addBody = [&](engine::Component* c) {
    if (!c) return;
    auto* rb = c->GetComponent<engine::Rigidbody>();
    if (rb && !rb->isKinematic) bodies.push_back(c->transform());
  };
  game::Combat_Controller* registry = game::Combat_Controller::Instance();
  for (const auto& r : registry->playerController->Players) addBody(r.get());
  for (const auto& n : registry->npcController->NPCs) addBody(n.get());
  engine::PhysicsWorld& physics = app.GetOrAddService<engine::PhysicsWorld>();
  for (int i = 0; i < 50; ++i) physics.FixedStep();  // settled on the ground
  const double perStep = raysPerStep > 0 ? raysPerStep : 4.0 * static_cast<double>(bodies.size());
  double owed = 0;
  long long step = 0, cast = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      engine::Transform* t = bodies[i];
      // Walking in circles, as the fighters and soldiers would move.
      const float a = 0.01f * static_cast<float>(step) + static_cast<float>(i);
      t->SetPosition(t->position() + engine::Vector3(std::cos(a), 0, -std::sin(a)) * (8 * 0.02f));
    }
    // Three rays down, then one ahead, from body to body.
    for (owed += perStep; owed >= 1; owed -= 1, ++cast) {
      engine::Transform* t = bodies[static_cast<size_t>(cast / 4) % bodies.size()];
      const engine::Vector3 p = t->position();
      const int k = static_cast<int>(cast % 4);
      if (k == 3) {
        benchmark::DoNotOptimize(engine::Physics::Raycast(p + engine::Vector3(0, 1, 0), t->forward(), 1));
      } else {
        const float spread = 0.25f * static_cast<float>(k - 1);
        benchmark::DoNotOptimize(
            engine::Physics::Raycast(p + engine::Vector3(spread, 0.05f, spread), engine::Vector3::down(), 0.1f));
      }
    }
    physics.FixedStep();
    ++step;
  }
  state.counters["rays_per_step"] = static_cast<double>(cast) / static_cast<double>(step);
  state.counters["moving_bodies"] = static_cast<double>(bodies.size());
  state.counters["bodies"] = static_cast<double>(physics.rigidbodyCount());
  state.counters["colliders"] = static_cast<double>(physics.collisionObjectCount());
  state.counters["items"] = census.items;
  state.counters["npcs"] = census.npcs;
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
