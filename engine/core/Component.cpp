/*
 * Passes enabling and routine calls to the running Application's world and scheduler, while named
 * message handlers stay on the component itself.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  // Once attached, the change goes through the World; before that only the flag is stored.
  if (gameObject_)
    Application::Current().world().SetEnabled(this, enabled);
  else
    enabled_ = enabled;
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
  // Only the object's activity counts: a disabled component can still start a routine, but without
  // an active object the routine never reaches the scheduler.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};
  return Application::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Application::Current().routines().Stop(id); }

void Component::StopAllRoutines() { Application::Current().routines().StopAll(this); }

void Component::RegisterHandler(std::string name, Handler handler) {
  for (auto& [n, h] : handlers_)
    if (n == name) {
      // Replacing in place keeps names unique, so ReceiveMessage can stop at its first match.
      h = std::move(handler);
      return;
    }
  handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(const std::string& name, const EventArgs& args) {
  for (auto& [n, h] : handlers_)
    if (n == name) {
      // A copy: the handler may replace itself.
      Handler call = h;
      call(args);
      return true;
    }
  return false;
}

}  // namespace engine
