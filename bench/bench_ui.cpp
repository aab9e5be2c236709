// The interface's per-frame costs over a menu-sized tree: 10 panels of 10 buttons, each
// button an image with a text label (221 graphics, four levels deep).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

RectTransform* Widget(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

struct MenuTree {
  MenuTree() : app(Config()) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
      GameObject* panel = Widget(canvas, "Panel" + std::to_string(p), {0, 0}, {1200, 700})->gameObject();
      panel->AddComponent<Image>();
      for (int b = 0; b < 10; ++b) {
        GameObject* btn =
            Widget(panel, "btn" + std::to_string(b), {-500.0f + b * 110, -300.0f + p * 60}, {100, 50})->gameObject();
        btn->AddComponent<Image>();
        btn->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        Widget(btn, "Text", {0, 0}, {100, 50})->gameObject()->AddComponent<Text>()->text = "按钮";
      }
    }
  }
  static ApplicationConfig Config() {
    Log::SetConsoleEnabled(false);
    ApplicationConfig cfg;
    cfg.seed = 1;
    return cfg;
  }
  Application app;
  long clicks = 0;
};

void BM_RaycastMenu(benchmark::State& state) {
  MenuTree tree;
  EventSystem& events = EventSystem::Current();
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({640, 360}));
}
BENCHMARK(BM_RaycastMenu);

void BM_TapMenuButton(benchmark::State& state) {
  MenuTree tree;
  EventSystem& events = EventSystem::Current();
  // Button 5 of the top panel.
  const Vector2 point{640 + 50, 360 + 240};
  for (auto _ : state) {
    events.PointerDown(0, point);
    events.PointerUp(0, point);
  }
  if (tree.clicks == 0) state.SkipWithError("the tap reached no button");
}
BENCHMARK(BM_TapMenuButton);

void BM_CollectDrawList(benchmark::State& state) {
  MenuTree tree;
  EventSystem& events = EventSystem::Current();
  for (auto _ : state) benchmark::DoNotOptimize(events.CollectDrawList());
}
BENCHMARK(BM_CollectDrawList);

void BM_RefreshLayout(benchmark::State& state) {
  MenuTree tree;
  EventSystem& events = EventSystem::Current();
  for (auto _ : state) events.RefreshLayout();
}
BENCHMARK(BM_RefreshLayout);

}  // namespace

BENCHMARK_MAIN();
