// The fight's cost: a whole timed round of six fighters on the real arena, headless, and a step
// of the same arena with bare physics only (the same bodies and the rays the fight casts, no
// game logic), so that the game logic's share of a step is a ratio of two figures of one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The game's assets and settings on the virtual clock, one fixed step per frame, over a
// throw-away data folder.
class ArenaApp {
 public:
  ArenaApp() {
    engine::ProcessState::Reset();
    engine::Log::SetConsoleEnabled(false);
    std::random_device rd;
    data_ = std::filesystem::temp_directory_path() / ("arena-bench-combat-" + std::to_string(rd()));
    std::filesystem::create_directories(data_);
    engine::ApplicationConfig cfg;
    cfg.assetsDir = std::string(ARENA_SOURCE_DIR) + "/assets";
    cfg.dataDir = data_.string();
    cfg.frameTime = 0.02;
    cfg.seed = 3;
    app_ = std::make_unique<engine::Application>(cfg);
    engine::GameObject* main = engine::GameObject::Create("Main");
    main->AddComponent<game::FrameInit>();
    main->AddComponent<game::PlayerPrefsManager>();
    main->AddComponent<game::GameSceneManager>();
    engine::Object::DontDestroyOnLoad(main);
    engine::GameObject* cosObject = engine::GameObject::Create("COSDataManager");
    auto* cos = cosObject->AddComponent<game::COSDataManager>();
    cos->GameType = "Trap_Setting";
    cos->SetTrapSettingJsonStr(ReadSource("server/Trap_Setting/Trap_Setting.json"));
    engine::Object::DontDestroyOnLoad(cosObject);
    // The sound service, on the null audio device a headless run has.
    engine::GameObject* soundObject = engine::GameObject::Create("Sound");
    soundObject->AddComponent<game::Sound>()->Init(0.6f, 1, 0.2f);
    engine::Object::DontDestroyOnLoad(soundObject);
  }
  ~ArenaApp() {
    app_.reset();
    engine::ProcessState::Reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  engine::Application& app() { return *app_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Application> app_;
};

// Rays the fight cast per fixed step in the last timed round: the bare step casts as many.
double raysPerStep = 0;

// One whole round of mode 1 (SingleTimer, 120 s, six fighters) from the arena's opening, with
// the HUD and its start countdown, the human on the bot brain, to the round's end.
void BM_TimedRoundHeadless(benchmark::State& state) {
  long long steps = 0, rays = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<ArenaApp>();
    game::Combat_ActionRole::SetBotDrivesHuman(true);
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
    world->app().scenes().LoadSceneNow("FrameGame");
    const long long before = world->app().time().fixedStepCount();
    state.ResumeTiming();
    while (game::IOManagerData::RoundData->GameState != game::IOGameState::GameOver) world->app().Step();
    state.PauseTiming();
    steps += world->app().time().fixedStepCount() - before;
    rays += world->app().GetOrAddService<engine::PhysicsWorld>().raycastCount();
    world.reset();
    state.ResumeTiming();
  }
  raysPerStep = steps > 0 ? static_cast<double>(rays) / static_cast<double>(steps) : 0;
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["rays_per_step"] = raysPerStep;
  // Time per fixed step, in seconds (20 microseconds read "20u").
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimedRoundHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same arena and six fighter bodies with no fight: each fixed step the bodies walk round the
// plaza and as many rays are cast as the fight cast per step in the timed round (ground rays
// and rays ahead, in turn), on the physics step alone.
void BM_BarePhysicsStep(benchmark::State& state) {
  ArenaApp world;
  engine::Application& app = world.app();
  engine::GameObject::Create("Arena");
  engine::Object::Instantiate(*app.assets().Require<engine::Template>("Prefabs/Arena/Arena"));
  std::vector<engine::Transform*> bodies;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* body = engine::Object::Instantiate(
        *app.assets().Require<engine::Template>("Prefabs/Combat/RoleBody" + std::to_string(i)));
    // The body alone: its animation is the fight's.
    body->GetComponent<engine::Animator>()->SetEnabled(false);
    const float a = 6.2831853f * static_cast<float>(i) / 6;
    body->transform()->SetPosition({7 * std::sin(a), 0, 7 * std::cos(a)});
    bodies.push_back(body->transform());
  }
  engine::PhysicsWorld& physics = app.GetOrAddService<engine::PhysicsWorld>();
  app.StepFrames(50);  // settled on the ground
  const double perStep = raysPerStep > 0 ? raysPerStep : 4.0 * static_cast<double>(bodies.size());
  double owed = 0;
  long long step = 0, cast = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      engine::Transform* t = bodies[i];
      // Walking in circles round the plaza, as the fighters would move.
      const float a = 0.01f * static_cast<float>(step) + static_cast<float>(i);
      t->SetPosition(t->position() + engine::Vector3(std::cos(a), 0, -std::sin(a)) * (8 * 0.02f));
    }
    // Three rays down, then one ahead, from fighter to fighter.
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
  state.counters["bodies"] = static_cast<double>(physics.rigidbodyCount());
  state.counters["colliders"] = static_cast<double>(physics.collisionObjectCount());
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
