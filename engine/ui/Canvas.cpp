/*
 * Lists a canvas with the event system while it is enabled and works out its scale from the screen
 * size held there. Awake must run first, since OnEnable and OnDisable use the pointer it stores
 * without a check. The render mode is read and written by name, and a name outside the table
 * throws.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EnumNames.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const ui_detail::EnumNames<Canvas::RenderMode> kRenderModes = {
    {Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {Canvas::RenderMode::WorldSpace, "WorldSpace"}};
}  // namespace

ARENA_COMPONENT(Canvas) {
  type.Property<std::string>(
      "renderMode", [](const Canvas& c) { return ui_detail::EnumToName(kRenderModes, c.renderMode); },
      [](Canvas& c, std::string v) { c.renderMode = ui_detail::EnumFromName(kRenderModes, v); });
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.Field("sortingOrder", &Canvas::sortingOrder);
}

// Before Awake events_ is null, so the size comes from the current application's event system.
Vector2 Canvas::screenSize() const {
  const EventSystem& es = events_ ? *events_ : EventSystem::Current();
  return {static_cast<float>(es.screenWidth()), static_cast<float>(es.screenHeight())};
}

// With a 1280 x 720 reference on a 2560 x 720 screen the logs are 1 and 0, so a match of 0.5 gives
// 2^0.5, about 1.41. A reference side of zero or less gives 1, as its ratio has no finite
// logarithm.
float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  Vector2 screen = screenSize();
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  RectTransform* rt = rectTransform();
  return rt && rt->isRootCanvas();
}

void Canvas::Awake() { events_ = &EventSystem::Current(); }

void Canvas::OnEnable() {
  events_->AddCanvas(this);
  if (RectTransform* rt = rectTransform()) rt->RefreshLayout();
}

void Canvas::OnDisable() { events_->RemoveCanvas(this); }
// A canvas of a file that failed to load goes without ever having woken.
void Canvas::OnDestroy() {
  if (events_) events_->RemoveCanvas(this);
}

}  // namespace engine
