#pragma once
// Routines: C++20 coroutines that a component starts and that end with it.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);
//     co_await NextFrame();
//     co_await WaitUntil([this] { return ready; });
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the frame's routine phase.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Application;

// Something a routine waits for; polled once a frame in the routine phase.
class RoutineWait {
 public:
  virtual ~RoutineWait() = default;
  virtual bool IsReady(const Application& app) const = 0;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::unique_ptr<RoutineWait> wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <std::derived_from<RoutineWait> W>
    std::suspend_always await_transform(W w) {
      wait = std::make_unique<W>(std::move(w));
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Resumes on the next frame.
class NextFrame : public RoutineWait {
 public:
  NextFrame();
  bool IsReady(const Application& app) const override;

 private:
  long long frame_;
};

// Resumes on the first frame whose game time is at least `seconds` later than now.
class WaitForSeconds : public RoutineWait {
 public:
  explicit WaitForSeconds(float seconds);
  bool IsReady(const Application& app) const override;

 private:
  double until_;
};

// Resumes on the first frame on which the condition holds.
class WaitUntil : public RoutineWait {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool IsReady(const Application&) const override { return condition_(); }

 private:
  std::function<bool()> condition_;
};

// Resumes on the first frame on which the condition no longer holds.
class WaitWhile : public RoutineWait {
 public:
  explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool IsReady(const Application&) const override { return !condition_(); }

 private:
  std::function<bool()> condition_;
};

// Identifies a started routine, to stop it or wait for it.
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Resumes once the given routine has finished (or was stopped).
class WaitForRoutine : public RoutineWait {
 public:
  explicit WaitForRoutine(RoutineId id) : id_(id) {}
  bool IsReady(const Application& app) const override;

 private:
  RoutineId id_;
};

}  // namespace engine
