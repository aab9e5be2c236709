#pragma once
// The match's event hub: screens, the match controller and the fighters talk through these
// static multicast events without holding each other. A listener keeps the handle that adding
// returned and lets it go when it is destroyed, which removes exactly its own handler.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

namespace game {

class ActionHandle;

// Removal by id, so that a handle does not need to know its event's argument types.
class ActionEventBase {
 public:
  virtual void Remove(std::uint64_t id) = 0;

 protected:
  ~ActionEventBase() = default;
  static std::uint64_t NextId();
};

// Owns one handler of one event; the handler goes when the handle is reset or destroyed.
class ActionHandle {
 public:
  ActionHandle() = default;
  ActionHandle(ActionEventBase* event, std::uint64_t id) : event_(event), id_(id) {}
  ActionHandle(ActionHandle&& other) noexcept : event_(std::exchange(other.event_, nullptr)), id_(other.id_) {}
  ActionHandle& operator=(ActionHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  ActionHandle(const ActionHandle&) = delete;
  ActionHandle& operator=(const ActionHandle&) = delete;
  ~ActionHandle() { Reset(); }

  void Reset() {
    if (event_) std::exchange(event_, nullptr)->Remove(id_);
  }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  ActionEventBase* event_ = nullptr;
  std::uint64_t id_ = 0;
};

template <typename... Args>
class ActionEvent final : public ActionEventBase {
 public:
  using Handler = std::function<void(Args...)>;

  // Handlers run in the order they were added.
  [[nodiscard]] ActionHandle Add(Handler handler) {
    const std::uint64_t id = NextId();
    handlers_.push_back({id, std::move(handler)});
    return ActionHandle(this, id);
  }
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

class IOActionFunc {
 public:
  IOActionFunc() = delete;

  static ActionEvent<int> ActionChangeRole;  // role index to show
  static ActionEvent<> ActionUpgradeRole;
  static ActionEvent<> ActionMatchOver;               // the matching screen is done
  static ActionEvent<int> ActionPlayerRelive;         // player index that has revived
  static ActionEvent<> ActionGameOver;                // the round has ended
  static ActionEvent<engine::Vector2> ActionJoyMove;  // x: stick's vertical, y: its horizontal
  static ActionEvent<> ActionAttackClick;
  static ActionEvent<int> ActionSkillClick;  // skill slot

  static void InvokeChangeRole(int i) { ActionChangeRole.Invoke(i); }
  static void InvokeUpgradeRole() { ActionUpgradeRole.Invoke(); }
  static void InvokeMatchOver() { ActionMatchOver.Invoke(); }
  static void InvokePlayerRelive(int playerIndex) { ActionPlayerRelive.Invoke(playerIndex); }
  static void InvokeGameOver() { ActionGameOver.Invoke(); }
  static void InvokeJoyMove(engine::Vector2 dir) { ActionJoyMove.Invoke(dir); }
  static void InvokeAttackClick() { ActionAttackClick.Invoke(); }
  static void InvokeSkillClick(int i) { ActionSkillClick.Invoke(i); }

  // Drops every handler of every event (tests start from an empty hub).
  static void Reset();
};

}  // namespace game
