// One animation update of 100 animators that fire clip events (target: at most 50 µs).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace {

using namespace engine;

// What a fighter's clip events reach: a few named handlers.
struct Handlers : Component {
  int strikes = 0, effects = 0, steps = 0;
  void Awake() override {
    RegisterHandler("OnAniAttackTriEvent", [this](const EventArgs& e) { strikes += e.intParameter; });
    RegisterHandler("OnAniAttackEffectEvent", [this](const EventArgs&) { ++effects; });
    RegisterHandler("OnAniStepEvent", [this](const EventArgs&) { ++steps; });
  }
};

// A fighter-like controller: a looping swing with events every `eventsPerPass`-th of it,
// parameters tested every update, and a curve on a child.
std::string Controller(int eventsPerPass) {
  std::string events;
  const char* names[] = {"OnAniAttackTriEvent", "OnAniAttackEffectEvent", "OnAniStepEvent"};
  for (int i = 0; i < eventsPerPass; ++i)
    events += std::string(i ? "," : "") + "{ \"time\": " + std::to_string((i + 0.5) / eventsPerPass) +
              ", \"functionName\": \"" + names[i % 3] + "\", \"string\": \"HitType=Circle;Distance=3\", \"int\": 1 }";
  return R"({ "parameters": [ { "name": "Moving", "type": "bool" }, { "name": "ComboCount", "type": "int" },
                              { "name": "Hurt", "type": "trigger" } ],
    "states": [
      { "name": "swing", "clip": { "length": 0.5, "loop": true, "events": [ )" +
         events + R"( ],
          "curves": [ { "path": "Body/Arm", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] } ] } ] },
        "transitions": [ { "to": "walk", "conditions": [ { "parameter": "Moving", "mode": "If" } ] },
                         { "to": "walk", "conditions": [ { "parameter": "ComboCount", "mode": "Greater", "threshold": 3 } ] } ] },
      { "name": "walk", "clip": { "length": 1, "loop": true } },
      { "name": "hurt", "clip": { "length": 0.3 }, "transitions": [ { "to": "swing", "exitTime": 1 } ] } ],
    "anyStateTransitions": [ { "to": "hurt", "conditions": [ { "parameter": "Hurt", "mode": "If" } ] } ] })";
}

void RunAnimate(benchmark::State& state, int eventsPerPass) {
  Log::SetConsoleEnabled(false);
  ApplicationConfig cfg;
  cfg.seed = 1;
  Application app(cfg);
  auto controller = AnimatorController::FromJson(Json::parse(Controller(eventsPerPass)), "bench.json");
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Fighter" + std::to_string(i));
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(go->transform());
    GameObject::Create("Arm")->transform()->SetParent(body->transform());
    go->AddComponent<Handlers>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(controller);
    a->speed = 1.0f + 0.01f * static_cast<float>(i);  // spread the events over the frames
  }
  app.Step();  // every animator in its default state, the frame time set
  auto& service = *app.GetService<AnimationService>();
  for (auto _ : state) service.Animate();
  state.SetItemsProcessed(state.iterations() * 100);
}

// Four events a half-second pass: a handful of events each update, as in a fight.
void BM_Animate100Animators(benchmark::State& state) { RunAnimate(state, 4); }
BENCHMARK(BM_Animate100Animators)->Unit(benchmark::kMicrosecond);

// Thirty events a pass: every animator fires about one event every update.
void BM_Animate100AnimatorsEventEveryUpdate(benchmark::State& state) { RunAnimate(state, 30); }
BENCHMARK(BM_Animate100AnimatorsEventEveryUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
