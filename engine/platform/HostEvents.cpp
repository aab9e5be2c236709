/*
 * Keeps show and hide listeners in one list and runs those of the raised kind. Both kinds draw ids
 * from one counter, so an id alone is enough to unsubscribe.
 */
#include "engine/platform/HostEvents.h"

#include <algorithm>

#include "engine/core/HookGuard.h"

namespace engine {

int HostEvents::SubscribeShow(Listener listener) {
  listeners_.push_back({nextId_, true, std::move(listener)});
  return nextId_++;
}

int HostEvents::SubscribeHide(Listener listener) {
  listeners_.push_back({nextId_, false, std::move(listener)});
  return nextId_++;
}

void HostEvents::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void HostEvents::RaiseShow() { Raise(true); }
void HostEvents::RaiseHide() { Raise(false); }

void HostEvents::Raise(bool show) {
  // Set first, so listeners already read the new state from visible().
  visible_ = show;
  // A listener may subscribe or unsubscribe while it runs: walk a copy.
  auto snapshot = listeners_;
  // An entry unsubscribed during the walk still runs this time.
  for (auto& e : snapshot)
    if (e.show == show)
      GuardCall(show ? "a listener of the host's show event" : "a listener of the host's hide event", e.listener);
}

}  // namespace engine
