#pragma once
// A multicast event: listeners are added in code and each keeps the handle that adding gave,
// which removes exactly its own handler when it is reset or destroyed. A listener that forgets
// its handle cannot outlive the component that added it.
//
//   EventHandle onOver = hub.GameOver.Add([this] { ShowEnd(); });   // a member of the listener
//   hub.GameOver.Invoke();
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Removal by id, so that a handle does not need to know its event's argument types.
class EventBase {
 public:
  virtual void Remove(std::uint64_t id) = 0;

 protected:
  ~EventBase() = default;
  static std::uint64_t NextId();
};

// Owns one handler of one event; the handler goes when the handle is reset or destroyed.
class EventHandle {
 public:
  EventHandle() = default;
  EventHandle(EventBase* event, std::uint64_t id) : event_(event), id_(id) {}
  EventHandle(EventHandle&& other) noexcept : event_(std::exchange(other.event_, nullptr)), id_(other.id_) {}
  EventHandle& operator=(EventHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  EventHandle(const EventHandle&) = delete;
  EventHandle& operator=(const EventHandle&) = delete;
  ~EventHandle() { Reset(); }

  void Reset() {
    if (event_) std::exchange(event_, nullptr)->Remove(id_);
  }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  EventBase* event_ = nullptr;
  std::uint64_t id_ = 0;
};

template <typename... Args>
class Event final : public EventBase {
 public:
  using Handler = std::function<void(Args...)>;

  // Handlers run in the order they were added.
  [[nodiscard]] EventHandle Add(Handler handler) {
    const std::uint64_t id = NextId();
    handlers_.push_back({id, std::move(handler)});
    return EventHandle(this, id);
  }
  // A handler for as long as the event lives, for the registrations a program makes once at
  // start-up (which no handle could outlive safely at exit).
  void AddLasting(Handler handler) { handlers_.push_back({NextId(), std::move(handler)}); }
  void Remove(std::uint64_t id) override {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every handler present when the call began that is still present when its turn
  // comes, so a handler may remove itself or others; nothing when there is none.
  void Invoke(Args... args) {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot)
      if (Contains(e.id)) e.handler(args...);
  }
  size_t Count() const { return handlers_.size(); }
  // Drops every handler; handles still held become harmless.
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  bool Contains(std::uint64_t id) const {
    for (const Entry& e : handlers_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> handlers_;
};

}  // namespace engine
