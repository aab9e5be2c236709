#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem(Application& app) : app_(app) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() { return Application::Current().GetOrAddService<EventSystem>(); }

void EventSystem::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
  RefreshLayout();
}

void EventSystem::AddInputSource(PointerInputSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void EventSystem::RemoveInputSource(PointerInputSource* source) { std::erase(sources_, source); }

void EventSystem::AddCanvas(Canvas* canvas) {
  RemoveCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const ObjectRef<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && !c->isWorldSpace() && c->isActiveAndEnabled() && c->isRootCanvas())
      out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Canvas*> EventSystem::WorldCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isWorldSpace() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  return out;
}

namespace {
// One walk down a canvas's tree, carrying each widget's layout and what the canvas groups
// make of it, so that each widget costs one step. `onGraphic` sees every graphic of an
// active object in drawing order.
template <typename OnGraphic>
void Walk(GameObject* go, const RectTransform::Layout* parentLayout, const CanvasGroup::Effect& parentGroups,
          OnGraphic& onGraphic) {
  if (!go->activeInHierarchy()) return;
  RectTransform::Layout layout;
  const RectTransform::Layout* mine = nullptr;
  if (RectTransform* rt = go->GetComponent<RectTransform>()) {
    layout = rt->LayoutUnder(parentLayout);
    mine = &layout;
  }
  CanvasGroup::Effect groups = CanvasGroup::Combine(parentGroups, go);
  // Exact type checks before the casts: the walk visits every widget of every canvas.
  const std::type_info& rectType = typeid(RectTransform);
  for (const auto& c : go->components()) {
    const std::type_info& type = typeid(*c);
    if (c.get() == go->transform() || type == rectType || type == typeid(CanvasGroup) || c->IsDestroyPending())
      continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) onGraphic(*g, mine, groups);
  }
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), mine, groups, onGraphic);
}

}  // namespace

template <typename OnGraphic>
void EventSystem::WalkCanvas(Canvas& c, OnGraphic&& onGraphic) {
  Transform* above = c.transform()->parent();
  CanvasGroup::Effect groups = above ? CanvasGroup::Of(above->gameObject()) : CanvasGroup::Effect{};
  Walk(c.gameObject(), nullptr, groups, onGraphic);
}

template <typename OnGraphic>
void EventSystem::WalkCanvases(OnGraphic&& onGraphic) const {
  for (Canvas* c : RootCanvases()) WalkCanvas(*c, onGraphic);
}

namespace {
struct EventSystemDrawStep {
  std::vector<EventSystem::DrawnGraphic>& out;
  void operator()(Graphic& g, const RectTransform::Layout* layout, const CanvasGroup::Effect& groups) const {
    if (g.IsDrawnWith(groups))
      out.push_back(
          {&g, layout ? RectTransform::ScreenBounds(*layout) : Rect(), Mathf::Clamp01(g.color.a) * groups.alpha});
  }
};
}  // namespace

std::vector<EventSystem::DrawnGraphic> EventSystem::CollectDrawList() const {
  std::vector<DrawnGraphic> out;
  WalkCanvases(EventSystemDrawStep{out});
  return out;
}

std::vector<EventSystem::DrawnGraphic> EventSystem::CollectDrawList(Canvas& root) const {
  std::vector<DrawnGraphic> out;
  if (root.isActiveAndEnabled() && root.isRootCanvas()) WalkCanvas(root, EventSystemDrawStep{out});
  return out;
}

std::vector<Graphic*> EventSystem::CollectDrawnGraphics() const {
  std::vector<Graphic*> out;
  for (const DrawnGraphic& d : CollectDrawList()) out.push_back(d.graphic);
  return out;
}

void EventSystem::RefreshLayout() {
  // Every root canvas, screen and world, in no particular order: the trees are apart.
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled())
      if (RectTransform* rt = c->gameObject()->GetComponent<RectTransform>()) rt->RefreshCanvasTree(*c);
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
  Graphic* top = nullptr;
  WalkCanvases([&](Graphic& g, const RectTransform::Layout* layout, const CanvasGroup::Effect& groups) {
    if (layout && g.IsRaycastableWith(groups) && RectTransform::ScreenBounds(*layout).Contains(screenPoint)) top = &g;
  });
  return top;
}

Component* EventSystem::TargetFor(Graphic* hit) {
  for (GameObject* go = hit ? hit->gameObject() : nullptr; go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    for (const auto& c : go->components())
      if (dynamic_cast<PointerTarget*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyPending()) return c.get();
  }
  return nullptr;
}

Component* EventSystem::TargetAt(Vector2 screenPoint) const { return TargetFor(Raycast(screenPoint)); }

std::vector<Button*> EventSystem::KeyedButtons() const {
  std::vector<Button*> keyed;
  for (Canvas* c : RootCanvases())
    for (Button* b : c->gameObject()->GetComponentsInChildren<Button>())
      if (!b->key.empty() && b->IsOperable() && b->GetComponent<RectTransform>()) keyed.push_back(b);
  if (keyed.empty()) return keyed;
  // One walk for every button's hit test: what takes touches, bottom first.
  struct Hit {
    Graphic* graphic;
    Rect bounds;
  };
  std::vector<Hit> hits;
  WalkCanvases([&](Graphic& g, const RectTransform::Layout* layout, const CanvasGroup::Effect& groups) {
    if (layout && g.IsRaycastableWith(groups)) hits.push_back({&g, RectTransform::ScreenBounds(*layout)});
  });
  std::erase_if(keyed, [&](Button* b) {
    const Vector2 centre = b->GetComponent<RectTransform>()->GetScreenRect().center();
    auto top = std::find_if(hits.rbegin(), hits.rend(), [&](const Hit& h) { return h.bounds.Contains(centre); });
    return top == hits.rend() || TargetFor(top->graphic) != b;
  });
  return keyed;
}

std::vector<Rect> EventSystem::WidgetRects() const {
  std::vector<Rect> out;
  auto add = [&out](const Component* widget) {
    if (const auto* rt = widget->GetComponent<RectTransform>()) out.push_back(rt->GetScreenRect());
  };
  for (Canvas* c : RootCanvases()) {
    for (Selectable* s : c->gameObject()->GetComponentsInChildren<Selectable>())
      if (s->isActiveAndEnabled()) add(s);
    for (Joystick* j : c->gameObject()->GetComponentsInChildren<Joystick>())
      if (j->isActiveAndEnabled()) add(j);
  }
  return out;
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPoint) {
  if (IsPointerDown(pointerId)) PointerUp(pointerId, pointers_[pointerId].lastPosition);
  Component* target = TargetAt(screenPoint);
  pointers_[pointerId] = Press{target, screenPoint, screenPoint};
  if (target)
    GuardHook(target, "OnPointerDown", [&] {
      dynamic_cast<PointerTarget*>(target)->OnPointerDown({pointerId, screenPoint, screenPoint});
    });
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPoint) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  it->second.lastPosition = screenPoint;
  if (Component* target = it->second.target.get())
    GuardHook(target, "OnDrag", [&] {
      dynamic_cast<PointerTarget*>(target)->OnDrag({pointerId, screenPoint, it->second.pressPosition});
    });
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPoint) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Press press = it->second;
  pointers_.erase(it);
  Component* target = press.target.get();
  if (!target) return;
  auto* handler = dynamic_cast<PointerTarget*>(target);
  PointerEventData data{pointerId, screenPoint, press.pressPosition};
  GuardHook(target, "OnPointerUp", [&] { handler->OnPointerUp(data); });
  // The up's own hit test: a finger that slid off the button does not click it.
  if (press.target.get() && TargetAt(screenPoint) == target)
    GuardHook(target, "OnPointerClick", [&] { handler->OnPointerClick(data); });
}

void EventSystem::ReleaseAllPointers() {
  auto pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, press] : pointers)
    if (Component* target = press.target.get()) {
      const PointerEventData data{id, press.lastPosition, press.pressPosition};
      GuardHook(target, "OnPointerUp", [&] { dynamic_cast<PointerTarget*>(target)->OnPointerUp(data); });
    }
}

void EventSystem::ReadInput() {
  RefreshLayout();
  auto sources = sources_;
  for (PointerInputSource* s : sources)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Poll(*this);
}

}  // namespace engine
