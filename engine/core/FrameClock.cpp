/*
 * Measures frames against a steady clock and sleeps off whatever is left of the target length.
 */
#include "engine/core/FrameClock.h"

#include <thread>

namespace engine {

RealClock::RealClock(double paceTo) : last_(std::chrono::steady_clock::now()), paceTo_(paceTo) {}

double RealClock::NextFrameTime() {
  auto now = std::chrono::steady_clock::now();
  double elapsed = std::chrono::duration<double>(now - last_).count();
  if (paceTo_ > 0.0 && elapsed < paceTo_) {
    std::this_thread::sleep_for(std::chrono::duration<double>(paceTo_ - elapsed));
    now = std::chrono::steady_clock::now();
    elapsed = std::chrono::duration<double>(now - last_).count();
  }
  last_ = now;
  // The first call would measure the time since construction, so it reports a nominal frame:
  // paceTo_, or 1/60 s when unpaced.
  if (first_) {
    first_ = false;
    return paceTo_ > 0.0 ? paceTo_ : 1.0 / 60.0;
  }
  return elapsed;
}

}  // namespace engine
