#include "engine/ui/ScriptedInput.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ScriptedInputSource::ScriptedInputSource(Application& app) : events_(app.GetOrAddService<EventSystem>()) {
  events_.AddInputSource(this);
}

ScriptedInputSource::~ScriptedInputSource() { events_.RemoveInputSource(this); }

RectTransform* ScriptedInputSource::FindWidget(std::string_view path) const {
  GameObject* go = GameObject::Find(path);
  if (!go) {
    Log::Warning(Str("Scripted input: no active object at \"", path, "\""));
    return nullptr;
  }
  RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) Log::Warning(Str("Scripted input: \"", path, "\" is not an interface widget (no RectTransform)"));
  return rt;
}

bool ScriptedInputSource::Click(std::string_view path, int pointerId) {
  RectTransform* rt = FindWidget(path);
  if (!rt) return false;
  ClickAt(rt->GetScreenRect().center(), pointerId);
  return true;
}

void ScriptedInputSource::ClickAt(Vector2 screenPoint, int pointerId) {
  Press(screenPoint, pointerId);
  Release(pointerId);
}

void ScriptedInputSource::Press(Vector2 screenPoint, int pointerId) {
  queue_.push_back({Kind::Down, pointerId, screenPoint});
}

void ScriptedInputSource::MoveTo(Vector2 screenPoint, int pointerId) {
  queue_.push_back({Kind::Move, pointerId, screenPoint});
}

Vector2 ScriptedInputSource::LastPosition(int pointerId) const {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
    if (it->pointerId == pointerId) return it->position;
  for (const auto& [id, pos] : last_)
    if (id == pointerId) return pos;
  return Vector2::zero();
}

void ScriptedInputSource::Release(int pointerId) { queue_.push_back({Kind::Up, pointerId, LastPosition(pointerId)}); }

bool ScriptedInputSource::StickPoint(std::string_view path, Vector2 deflection, Vector2& out) const {
  RectTransform* rt = FindWidget(path);
  if (!rt) return false;
  auto* stick = rt->GetComponent<Joystick>();
  if (!stick) {
    Log::Warning(Str("Scripted input: \"", path, "\" is not a joystick"));
    return false;
  }
  out = stick->ScreenCenter() + deflection * stick->ScreenRadius();
  return true;
}

bool ScriptedInputSource::PressStick(std::string_view path, Vector2 deflection, int pointerId) {
  Vector2 p;
  if (!StickPoint(path, deflection, p)) return false;
  Press(p, pointerId);
  return true;
}

bool ScriptedInputSource::DragStick(std::string_view path, Vector2 deflection, int pointerId) {
  Vector2 p;
  if (!StickPoint(path, deflection, p)) return false;
  MoveTo(p, pointerId);
  return true;
}

void ScriptedInputSource::Poll(EventSystem& events) {
  auto queue = std::move(queue_);
  queue_.clear();
  for (const Queued& q : queue) {
    std::erase_if(last_, [&q](const auto& e) { return e.first == q.pointerId; });
    last_.emplace_back(q.pointerId, q.position);
    switch (q.kind) {
      case Kind::Down:
        events.PointerDown(q.pointerId, q.position);
        break;
      case Kind::Move:
        events.PointerMove(q.pointerId, q.position);
        break;
      case Kind::Up:
        events.PointerUp(q.pointerId, q.position);
        break;
    }
  }
}

}  // namespace engine
