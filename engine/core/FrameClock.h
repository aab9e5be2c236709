#pragma once
#include <chrono>

namespace engine {

// Where a frame's length comes from.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds since the previous frame.
  virtual double NextFrameTime() = 0;
};

// Every frame lasts the same set time: repeatable runs for tests and headless play.
class VirtualClock : public FrameClock {
 public:
  explicit VirtualClock(double frameTime) : frameTime_(frameTime) {}
  double NextFrameTime() override { return frameTime_; }
  double frameTime() const { return frameTime_; }

 private:
  double frameTime_;
};

// Keeps frames of one set length in step with the wall clock, for runs that a person watches.
// The game only ever advances by whole frames of that length, so what happens in it does not
// depend on how fast the machine draws; the pacer says how many frames are due. It waits while
// the game is ahead, and after a stall gives the frames missed (at most a quarter of a
// second's worth: a longer stall is not caught up), of which only the last needs drawing.
class FramePacer {
 public:
  static constexpr double kMostBehind = 0.25;

  explicit FramePacer(double frameTime);
  // Waits until at least one frame is due and says how many are.
  int FramesDue();
  // How many frames are due now, without waiting: 0 while the game is ahead. (A page may not
  // sleep; it asks on each of the display's frames.)
  int FramesDueNow();

 private:
  using Clock = std::chrono::steady_clock;
  double frameTime_;
  Clock::time_point start_;
  long long framesGiven_ = 0;
};

}  // namespace engine
