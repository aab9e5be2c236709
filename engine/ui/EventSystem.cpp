#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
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
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
template <typename Visit>
void VisitTree(GameObject* go, Visit& visit) {
  if (!go->activeInHierarchy()) return;
  for (Graphic* g : go->GetComponents<Graphic>()) visit(g);
  for (Transform* child : go->transform()->children()) VisitTree(child->gameObject(), visit);
}

void RefreshTree(GameObject* go) {
  if (!go->activeInHierarchy()) return;
  if (RectTransform* rt = go->GetComponent<RectTransform>()) rt->RefreshLayout();
  for (Transform* child : go->transform()->children()) RefreshTree(child->gameObject());
}
}  // namespace

template <typename Visit>
void EventSystem::ForEachGraphicInOrder(Visit&& visit) const {
  for (Canvas* c : RootCanvases()) VisitTree(c->gameObject(), visit);
}

std::vector<Graphic*> EventSystem::CollectDrawnGraphics() const {
  std::vector<Graphic*> out;
  ForEachGraphicInOrder([&out](Graphic* g) {
    if (g->IsDrawn()) out.push_back(g);
  });
  return out;
}

void EventSystem::RefreshLayout() {
  for (Canvas* c : RootCanvases()) RefreshTree(c->gameObject());
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
  Graphic* top = nullptr;
  ForEachGraphicInOrder([&](Graphic* g) {
    if (g->IsRaycastable() && g->GetScreenRect().Contains(screenPoint)) top = g;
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

void EventSystem::PointerDown(int pointerId, Vector2 screenPoint) {
  if (IsPointerDown(pointerId)) PointerUp(pointerId, pointers_[pointerId].lastPosition);
  Component* target = TargetAt(screenPoint);
  pointers_[pointerId] = Press{target, screenPoint, screenPoint};
  if (target) dynamic_cast<PointerTarget*>(target)->OnPointerDown({pointerId, screenPoint, screenPoint});
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPoint) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  it->second.lastPosition = screenPoint;
  if (Component* target = it->second.target.get())
    dynamic_cast<PointerTarget*>(target)->OnDrag({pointerId, screenPoint, it->second.pressPosition});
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
  handler->OnPointerUp(data);
  // The up's own hit test: a finger that slid off the button does not click it.
  if (press.target.get() && TargetAt(screenPoint) == target) handler->OnPointerClick(data);
}

void EventSystem::ReleaseAllPointers() {
  auto pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, press] : pointers)
    if (Component* target = press.target.get())
      dynamic_cast<PointerTarget*>(target)->OnPointerUp({id, press.lastPosition, press.pressPosition});
}

void EventSystem::ReadInput() {
  RefreshLayout();
  auto sources = sources_;
  for (PointerInputSource* s : sources)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Poll(*this);
}

}  // namespace engine
