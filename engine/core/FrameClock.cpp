#include "engine/core/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

FramePacer::FramePacer(double frameTime) : frameTime_(frameTime), start_(Clock::now()) {}

int FramePacer::FramesDue() {
  // Frame k (from 0) is due k frame lengths after the start.
  const double ahead =
      static_cast<double>(framesGiven_) * frameTime_ - std::chrono::duration<double>(Clock::now() - start_).count();
  if (ahead > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
  const int due = FramesDueNow();
  if (due > 0) return due;
  // The wait ended a hair early.
  framesGiven_ += 1;
  return 1;
}

int FramePacer::FramesDueNow() {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  const long long mostBehind = std::max(1LL, std::llround(kMostBehind / frameTime_));
  long long due = static_cast<long long>(std::floor(elapsed / frameTime_)) + 1 - framesGiven_;
  if (due > mostBehind) {
    // The time beyond what is caught up is let go: the start moves on by it.
    start_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(due - mostBehind) * frameTime_));
    due = mostBehind;
  }
  if (due < 0) due = 0;
  framesGiven_ += due;
  return static_cast<int>(due);
}

}  // namespace engine
