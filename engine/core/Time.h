#pragma once
// Game time. Per Application, read through the static facade `Time` by game code.
namespace engine {

class TimeState {
 public:
  // The fixed step, in single precision as the game's countdowns subtract it.
  static constexpr float kFixedDeltaTime = 0.02f;

  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Game time of the current frame (of the current fixed step inside FixedUpdate).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  long long frameCount() const { return frameCount_; }
  long long fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Scales game time; 0 pauses the fixed steps and the game clock.
  float timeScale = 1.0f;

 private:
  friend class Application;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double realtime_ = 0.0;
  double accumulator_ = 0.0;
  double lastScaledDelta_ = 0.0;
  long long frameCount_ = 0;
  long long fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

// Static access to the current Application's clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
  static float time();
  static double timeAsDouble();
  static long long frameCount();
};

}  // namespace engine
