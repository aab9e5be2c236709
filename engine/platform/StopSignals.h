#pragma once
// Ctrl-C and `kill` (SIGINT, SIGTERM) end the game within a second. The first signal asks the
// frame loop to stop and runs the stop action given to Install (the game interrupts its
// scripts there), so the loop ends after the frame in progress and the game shuts down as
// usual, its record saved. Should the process still run 0.9 s later, or a second signal come,
// it ends at once with status 128 + the signal's number.
namespace engine {

class StopSignals {
 public:
  // `onStop` runs inside the signal handler: it must be async-signal-safe.
  static void Install(void (*onStop)() noexcept);
  static bool requested() noexcept;
  // The signal that asked, 0 before one came.
  static int signal() noexcept;
  // Forgets a request, disarms the fallback and puts back the default handling (for tests).
  static void Reset() noexcept;
  // How long the shut-down may take before the process is ended from the handler.
  static constexpr long kGraceMicroseconds = 900'000;
};

}  // namespace engine
