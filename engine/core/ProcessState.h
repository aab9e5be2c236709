#pragma once
// Process-wide state outlives an Application: the game's static holders (the settings and the
// saved record, caches of resources, the event hub, the script environments, the host kit).
// Each holder registers, once, how it is put back as it was when the process started, so one
// call resets them all: tests make it between cases, and a program never needs to.
//
//   ARENA_PROCESS_RESET("the match event hub") { IOActionFunc::Reset(); }   // in IOActionFunc.cpp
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

// Registers the block that follows as a holder's reset, from the file that owns the holder. The
// names it makes are numbered by __COUNTER__, so files compiled together cannot clash.
#define ARENA_PROCESS_RESET(HOLDER) ARENA_DETAIL_PROCESS_RESET(HOLDER, __COUNTER__)
#define ARENA_DETAIL_RESET_CAT2(a, b) a##b
#define ARENA_DETAIL_RESET_CAT(a, b) ARENA_DETAIL_RESET_CAT2(a, b)
#define ARENA_DETAIL_PROCESS_RESET(HOLDER, N)                                                  \
  static void ARENA_DETAIL_RESET_CAT(ArenaProcessReset_, N)();                                 \
  [[maybe_unused]] static const bool ARENA_DETAIL_RESET_CAT(arenaProcessResetRegistered_, N) = \
      ::engine::ProcessState::OnReset(HOLDER, &ARENA_DETAIL_RESET_CAT(ArenaProcessReset_, N)); \
  static void ARENA_DETAIL_RESET_CAT(ArenaProcessReset_, N)()
