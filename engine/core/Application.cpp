#include "engine/core/Application.h"

#include <atomic>
#include <stdexcept>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/HookGuard.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Application* g_current = nullptr;

// By index over the services there were when the phase began: a hook may add a service (the
// first sound played from an animation event adds the sound output), which grows the list.
// A service's own callbacks are guarded where they call game code; this is the last line, so
// that nothing a service meets ends the frame.
void ForEachService(const std::vector<std::unique_ptr<EngineService>>& services, void (EngineService::*hook)(),
                    std::string_view phase) {
  for (size_t i = 0, n = services.size(); i < n; ++i) {
    EngineService* s = services[i].get();
    GuardCall(phase, [&] { (s->*hook)(); });
  }
}
}  // namespace

Application::Application(ApplicationConfig config)
    : config_(std::move(config)), routines_(*this), previous_(g_current) {
  if (config_.seed) random_.Seed(*config_.seed);
  clock_ = std::make_unique<VirtualClock>(config_.frameTime);
  g_current = this;
  assets_ = std::make_unique<AssetStore>(config_.assetsDir);
  world_ = std::make_unique<World>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Application::~Application() {
  Shutdown();
  scenes_.reset();
  world_.reset();
  // What a service's destructor looks up goes through the list, as the list empties.
  foundServices_.clear();
  services_.clear();
  g_current = previous_;
}

Application& Application::Current() {
  if (!g_current) throw std::logic_error("no Application is running");
  return *g_current;
}

bool Application::HasCurrent() { return g_current != nullptr; }

size_t Application::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Application::Step(bool draw) {
  double dt = clock_->NextFrameTime();
  if (dt > kMaxFrameTime) dt = kMaxFrameTime;
  if (dt < 0.0) dt = 0.0;
  const double scaled = dt * static_cast<double>(time_.timeScale);
  time_.unscaledDeltaTime_ = static_cast<float>(dt);
  time_.deltaTime_ = static_cast<float>(scaled);
  // Game time adds up in double precision so that long runs do not drift.
  time_.time_ += scaled;
  time_.lastScaledDelta_ = scaled;
  time_.realtime_ += dt;
  ++time_.frameCount_;

  ForEachService(services_, &EngineService::ReadInput, "reading input");
  world_->RunPendingStarts();
  RunFixedSteps();
  world_->RunPendingStarts();
  world_->Update();
  routines_.ResumeReady();
  ForEachService(services_, &EngineService::Animate, "animating");
  world_->LateUpdate();
  if (draw) ForEachService(services_, &EngineService::Render, "drawing the frame");
  world_->ProcessDestroys();
  scenes_->ProcessPendingLoads();
}

void Application::RunFixedSteps() {
  const double step = static_cast<double>(TimeState::kFixedDeltaTime);
  time_.accumulator_ += time_.lastScaledDelta_;
  // The small slack keeps a frame of exactly one step from missing it to rounding.
  while (time_.accumulator_ + 1e-9 >= step) {
    time_.accumulator_ -= step;
    time_.fixedTime_ += step;
    ++time_.fixedStepCount_;
    time_.inFixedStep_ = true;
    world_->FixedUpdate();
    ForEachService(services_, &EngineService::FixedStep, "the physics step");
    time_.inFixedStep_ = false;
    world_->RunPendingStarts();
  }
}

void Application::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Application::Run(long long maxFrames) {
  for (long long i = 0; !quitRequested_ && (maxFrames < 0 || i < maxFrames); ++i) Step();
}

void Application::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  quitting_ = true;
  world_->ApplicationQuit();
  world_->DestroyAll();
}

float Time::deltaTime() { return Application::Current().time().deltaTime(); }
float Time::unscaledDeltaTime() { return Application::Current().time().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(Application::Current().time().time()); }
double Time::timeAsDouble() { return Application::Current().time().time(); }
long long Time::frameCount() { return Application::Current().time().frameCount(); }

}  // namespace engine
