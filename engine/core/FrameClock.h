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

// The wall clock, optionally paced to a target frame length when nothing else (vsync) is.
class RealClock : public FrameClock {
 public:
  explicit RealClock(double paceTo = 0.0);
  double NextFrameTime() override;

 private:
  std::chrono::steady_clock::time_point last_;
  double paceTo_;
  bool first_ = true;
};

}  // namespace engine
