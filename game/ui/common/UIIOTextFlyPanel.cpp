#include "game/ui/common/UIIOTextFlyPanel.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/WorldCanvasPlacement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

ARENA_COMPONENT(UIIOTextFlyPanel) {
  type.Field("canvas", &UIIOTextFlyPanel::canvas);
  type.Field("prefabs", &UIIOTextFlyPanel::prefabs);
  type.Field("speed", &UIIOTextFlyPanel::speed);
  type.Field("desTime", &UIIOTextFlyPanel::desTime);
  type.Field("alpSpeed", &UIIOTextFlyPanel::alpSpeed);
}

void UIIOTextFlyPanel::Awake() { came = engine::Camera::main(); }

engine::GameObject* UIIOTextFlyPanel::MakeText(const std::string& text, int type) {
  if (type < 0 || static_cast<size_t>(type) >= prefabs.size() || !prefabs[static_cast<size_t>(type)]) {
    engine::Log::Warning(engine::Str("UIIOTextFlyPanel: no text template of style ", type));
    return nullptr;
  }
  engine::GameObject* copy = Object::Instantiate(prefabs[static_cast<size_t>(type)].get(), transform());
  copy->SetActive(true);
  if (auto* t = copy->GetComponentInChildren<engine::Text>(true)) t->text = text;
  flyTexts.emplace_back(copy);
  Object::Destroy(copy, desTime);
  return copy;
}

void UIIOTextFlyPanel::CreateText(const std::string& text, int type, engine::Vector2 uipos) {
  if (engine::GameObject* copy = MakeText(text, type)) copy->transform()->SetLocalPosition({uipos.x, uipos.y, 0});
}

void UIIOTextFlyPanel::CreateText(const std::string& text, int type, engine::Vector3 pos) {
  engine::Vector2 ui = WorldPosToUIPos(pos, canvas.get());
  if (ui.x < 0 || ui.y < 0) return;
  // The size a text of this style takes on screen, from its template.
  engine::Vector2 size;
  if (type >= 0 && static_cast<size_t>(type) < prefabs.size() && prefabs[static_cast<size_t>(type)])
    if (auto* rect = prefabs[static_cast<size_t>(type)]->GetComponent<engine::RectTransform>())
      size = rect->GetScreenRect().size();
  ui = FreeSpot(ui, size);
  if (engine::GameObject* copy = MakeText(text, type)) {
    copy->transform()->SetPosition({ui.x, ui.y, 0});
    ++count;
  }
}

engine::Vector2 UIIOTextFlyPanel::FreeSpot(engine::Vector2 at, engine::Vector2 size) const {
  // Numbers are short: they clash when their middles are closer than half the box across.
  for (size_t pass = 0; pass < flyTexts.size(); ++pass) {
    bool moved = false;
    for (const auto& other : flyTexts) {
      const engine::GameObject* go = other.get();
      if (!go || go->IsDestroyPending() || !go->activeSelf()) continue;
      const engine::Vector3 p = go->transform()->position();
      if (std::abs(p.x - at.x) < size.x / 2 && std::abs(p.y - at.y) < size.y) {
        at.y = p.y - size.y;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return at;
}

// Where the floating bars would show the same point: a point behind the camera is not seen,
// although the perspective division mirrors it onto the screen.
engine::Vector2 UIIOTextFlyPanel::WorldPosToUIPos(engine::Vector3 worldPos, engine::Canvas*) const {
  if (!came) return {-1, -1};
  const engine::Vector2 screen(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
  if (auto spot = engine::WorldCanvasPlacement::Project(*came, worldPos, screen)) return spot->screenPoint;
  return {-1, -1};
}

void UIIOTextFlyPanel::FixedUpdate() {
  float step = engine::Time::fixedDeltaTime();
  for (size_t i = 0; i < flyTexts.size();) {
    engine::GameObject* go = flyTexts[i].get();
    if (!go || go->IsDestroyPending()) {
      flyTexts.erase(flyTexts.begin() + static_cast<long>(i));
      continue;
    }
    go->transform()->Translate({0, speed * step, 0});
    if (auto* t = go->GetComponentInChildren<engine::Text>(true)) t->color.a -= alpSpeed * step;
    ++i;
  }
}

}  // namespace game
