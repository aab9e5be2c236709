#pragma once
// A widget event (a button's click, a toggle's change): several listeners, called in the
// order they were added, plus handlers bound by name in scene and template files.
//
// Listeners added or removed while the event is being raised take effect from the next
// raise, so a handler may safely clear the list it is called from.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EventArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace engine {

// A handler bound in a file: the message `method` sent to every component of `target`
// (the names components register with RegisterHandler), with `argument` as its string.
struct PersistentCall {
  ObjectRef<GameObject> target;
  std::string method;
  std::string argument;
};

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) {
    ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Removes the listeners added in code; the handlers bound in the file stay, as they are
  // part of the widget's data.
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    auto calls = persistentCalls;
    auto listeners = listeners_;
    for (const PersistentCall& call : calls) {
      GameObject* go = call.target.get();
      if (!go || call.method.empty()) continue;
      EventArgs ea;
      ea.stringParameter = call.argument;
      if constexpr (sizeof...(Args) == 1) FillArgs(ea, args...);
      go->SendMessage(call.method, ea);
    }
    for (auto& e : listeners) e.listener(args...);
  }

  // Bound in the file, raised before the listeners added in code.
  std::vector<PersistentCall> persistentCalls;

 private:
  template <typename A>
  static void FillArgs(EventArgs& ea, const A& a) {
    if constexpr (std::is_same_v<A, bool> || std::is_integral_v<A>)
      ea.intParameter = static_cast<int>(a);
    else if constexpr (std::is_floating_point_v<A>)
      ea.floatParameter = static_cast<float>(a);
  }
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
