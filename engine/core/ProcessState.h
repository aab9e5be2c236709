#pragma once
// Process-wide state outlives an Application: the game's static holders (the settings and the
// saved record, caches of resources, the event hub, the script environments, the host kit).
// Each holder registers, once, how it is put back as it was when the process started, so one
// call resets them all: tests make it between cases, and a program never needs to.
//
//   [[maybe_unused]] const bool kReset = engine::ProcessState::OnReset("IOActionFunc", [] { IOActionFunc::Reset(); });
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessState {
 public:
  ProcessState() = delete;

  // Adds a holder's reset; true, so that a static initialiser can make the call.
  static bool OnReset(std::string holder, std::function<void()> reset);
  // Runs every registered reset, in the order they were registered.
  static void Reset();
  // The holders registered, for messages.
  static std::vector<std::string> Holders();
};

}  // namespace engine
