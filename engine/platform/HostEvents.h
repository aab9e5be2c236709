#pragma once
// The host's show and hide events: the game went to the background (the window lost focus,
// the phone switched apps) or came back. Headless runs never raise them by themselves; tests
// raise them to play a host.
#include <functional>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Application;

class HostEvents : public EngineService {
 public:
  using Listener = std::function<void()>;

  explicit HostEvents(Application&) {}

  // Listeners run in the order they subscribed; the id ends the subscription.
  int SubscribeShow(Listener listener);
  int SubscribeHide(Listener listener);
  void Unsubscribe(int id);

  void RaiseShow();
  void RaiseHide();
  // False between a hide and the next show.
  bool visible() const { return visible_; }

 private:
  struct Entry {
    int id;
    bool show;
    Listener listener;
  };
  void Raise(bool show);
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  bool visible_ = true;
};

}  // namespace engine
