#pragma once
// Game code the engine calls (component hooks, message and animation-event handlers, state
// behaviours, routines, trigger and pointer callbacks, download callbacks) may fail on bad
// data. An exception that escapes such a call fails that call only: it is logged once, as an
// error naming the object, the component and the hook, and the frame goes on.
//
//   GuardHook(c, "Update", [&] { c->Update(); });
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;

// The name a component's type is registered under; its C++ name when it is not registered.
std::string ComponentTypeName(const Component& component);

// Logs the exception being handled (call it from a catch block) as one that escaped `hook` of
// `component`.
void ReportEscapedException(const Component* component, std::string_view hook) noexcept;
// The same for a call that belongs to no component: `where` names it ("callback of GET url").
void ReportEscapedException(std::string_view where) noexcept;

// Exceptions reported since the process started, so that a test run can tell none slipped by.
std::uint64_t EscapedExceptionCount();

// Runs `call`; false when an exception escaped it (reported).
template <typename F>
bool GuardHook(const Component* component, std::string_view hook, F&& call) noexcept {
  try {
    std::forward<F>(call)();
    return true;
  } catch (...) {
    ReportEscapedException(component, hook);
    return false;
  }
}

template <typename F>
bool GuardCall(std::string_view where, F&& call) noexcept {
  try {
    std::forward<F>(call)();
    return true;
  } catch (...) {
    ReportEscapedException(where);
    return false;
  }
}

}  // namespace engine
