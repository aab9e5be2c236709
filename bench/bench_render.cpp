// One drawn frame at 1280×720: 200 lit primitives (some casting blob shadows, some see-through)
// under a follow-camera view, with 100 interface widgets over them (images, filled bars and
// Chinese texts), on a virtual display with Mesa's software rasteriser; then the same with
// twelve floating life bars with names over the pieces, as a round shows them; then a frame of
// the game's own arena six seconds into a timed round, its HUD and floating bars included. The
// frame includes the buffer swap; vsync is off so the figure is the cost of drawing.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "bench/ArenaApp.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/VirtualDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WindowedServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "tests/support/CornerWidget.h"

namespace {

using namespace engine;

// A floating bar as the match makes it: a world canvas over `world` with a dark back, a
// filled bar and an outlined name.
void BuildBar(int index, Vector3 world) {
  GameObject* bar = GameObject::Create("Bar" + std::to_string(index));
  bar->AddComponent<RectTransform>()->SetSizeDelta({160, 40});
  auto* canvas = bar->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  canvas->referenceResolution = {1334, 750};
  bar->transform()->SetPosition(world);
  auto* back = testing_support::CornerWidget(bar, "imgHPBarBG", {5, 4}, {150, 16})->gameObject()->AddComponent<Image>();
  back->color = Color(0, 0, 0, 0.6f);
  auto* fill = testing_support::CornerWidget(bar, "imgHPBar", {7, 6}, {146, 12})->gameObject()->AddComponent<Image>();
  fill->color = Color(0.9f, 0.2f, 0.2f);
  fill->type = Image::Type::Filled;
  fill->SetFillAmount(0.3f + 0.05f * static_cast<float>(index));
  auto* name = testing_support::CornerWidget(bar, "txtName", {0, 20}, {160, 26})->gameObject()->AddComponent<Text>();
  name->text = "玩家" + std::to_string(10 + index);
  name->fontSize = 22;
  name->alignment = TextAnchor::MiddleCenter;
  auto* edge = name->gameObject()->AddComponent<Outline>();
  edge->effectColor = Color(0, 0, 0, 0.8f);
  edge->effectDistance = {1.5f, -1.5f};
}

void BuildArena(int bars) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 9, -16});
  cam->transform()->SetEulerAngles({30, 0, 0});
  cam->AddComponent<Camera>()->isMain = true;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetLocalScale({4, 1, 4});
  ground->AddComponent<MeshRenderer>()->SetMesh("plane");

  const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "cone"};
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create("Piece" + std::to_string(i));
    go->transform()->SetPosition({static_cast<float>(i % 20) * 1.6f - 15.0f, 0.6f + static_cast<float>(i % 3) * 0.5f,
                                  static_cast<float>(i / 20) * 2.0f - 6.0f});
    go->transform()->SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(meshes[i % 5]);
    r->color = Color(0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f, 0.4f,
                     0.9f - 0.6f * static_cast<float>(i % 5) / 4.0f, i % 10 == 0 ? 0.5f : 1.0f);
    r->transparent = i % 10 == 0;
    r->blobShadow = i % 4 == 0;
  }

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    Vector2 corner{static_cast<float>(i % 10) * 125.0f + 10.0f, static_cast<float>(i / 10) * 70.0f + 10.0f};
    RectTransform* rt = testing_support::CornerWidget(canvas, "W" + std::to_string(i), corner, {110, 50});
    if (i % 3 == 0) {
      auto* t = rt->gameObject()->AddComponent<Text>();
      t->text = i % 2 ? "击杀 " + std::to_string(i) : "剩余 " + std::to_string(i);
      t->fontSize = 24;
      t->alignment = TextAnchor::MiddleCenter;
    } else {
      auto* img = rt->gameObject()->AddComponent<Image>();
      img->color = Color(0.1f, 0.6f, 0.2f, 0.8f);
      if (i % 3 == 2) {
        img->type = Image::Type::Filled;
        img->fillMethod = i % 2 ? Image::FillMethod::Horizontal : Image::FillMethod::Radial360;
        img->SetFillAmount(0.6f);
      }
    }
  }
  // Over pieces spread across the view, 3.5 above them.
  for (int i = 0; i < bars; ++i)
    BuildBar(i, {static_cast<float>(i % 6) * 5.0f - 12.5f, 4.0f, static_cast<float>(i / 6) * 6.0f - 4.0f});
}

// CPU time of every thread of the process so far.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void DrawnFrame(benchmark::State& state, int bars) {
  Log::SetConsoleEnabled(false);
  auto display = VirtualDisplay::Start(1280, 720);
  ApplicationConfig cfg;
  cfg.seed = 1;
  Application app(cfg);
  WindowedOptions options;
  options.window.vsync = false;
  Renderer& renderer = OpenWindowedServices(app, options);
  BuildArena(bars);
  app.StepFrames(3);  // glyphs rasterised, textures and meshes uploaded, shaders compiled
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) app.Step();
  // The CPU column is this thread's alone; the software rasteriser draws on threads of its own.
  state.counters["allThreadsCpuMs"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["meshDraws"] = renderer.lastFrameStats().meshDraws;
  state.counters["meshesCulled"] = renderer.lastFrameStats().meshesCulled;
  state.counters["meshDrawCalls"] = renderer.lastFrameStats().meshDrawCalls;
  state.counters["meshTriangles"] = renderer.lastFrameStats().meshTriangles;
  state.counters["uiBatches"] = renderer.lastFrameStats().interfaceBatches;
  state.counters["worldCanvases"] = renderer.lastFrameStats().worldCanvases;
}

void BM_DrawnFrame200PrimitivesAnd100Widgets(benchmark::State& state) { DrawnFrame(state, 0); }
BENCHMARK(BM_DrawnFrame200PrimitivesAnd100Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DrawnFrame200PrimitivesAnd100WidgetsAnd12FloatingBars(benchmark::State& state) { DrawnFrame(state, 12); }
BENCHMARK(BM_DrawnFrame200PrimitivesAnd100WidgetsAnd12FloatingBars)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The arena as a player sees it: the human's fighter (on the bot brain) and five bots six seconds
// into a timed round, the city, its soldiers and vehicles, the HUD, bars and numbers.
void BM_DrawnArenaFrame(benchmark::State& state) {
  auto display = VirtualDisplay::Start(1280, 720);
  bench_support::ArenaApp world;
  WindowedOptions options;
  options.window.vsync = false;
  Renderer& renderer = OpenWindowedServices(world.app(), options);
  game::Combat_ActionRole::SetBotDrivesHuman(true);
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  world.app().scenes().LoadSceneNow("FrameGame");
  world.app().StepFrames(300);  // the countdown and three seconds of fighting
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) world.app().Step();
  state.counters["allThreadsCpuMs"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["meshDraws"] = renderer.lastFrameStats().meshDraws;
  state.counters["meshTriangles"] = renderer.lastFrameStats().meshTriangles;
  state.counters["worldCanvases"] = renderer.lastFrameStats().worldCanvases;
  game::Combat_ActionRole::SetBotDrivesHuman(false);
}
BENCHMARK(BM_DrawnArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
