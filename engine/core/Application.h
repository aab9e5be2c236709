#pragma once
// The engine's root: owns the world, the clock, the services, and runs the frame.
//
// One frame: input; the fixed steps the accumulator holds (each: every FixedUpdate, then the
// services' fixed step); every Update; routines; animation; every LateUpdate; render;
// deferred destroys; then pending scene loads take effect.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class World;
class SceneManager;
class AssetStore;

struct ApplicationConfig {
  bool headless = true;
  // Length of a frame on the virtual clock (headless runs).
  double frameTime = 1.0 / 60.0;
  std::optional<std::uint64_t> seed;
  std::string assetsDir = "assets";
  std::string dataDir = ".";
};

class Application {
 public:
  explicit Application(ApplicationConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The live application; there is at most one at a time.
  static Application& Current();
  static bool HasCurrent();

  const ApplicationConfig& config() const { return config_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RandomService& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  const RoutineScheduler& routines() const { return routines_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  AssetStore& assets() { return *assets_; }

  void SetClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
  // The fixed steps start over from here: the fixed clock stands at the frame's time and the
  // next step comes after a whole step's length. What follows then steps, and waits from a
  // fixed step end, on the same frames whichever frame it began on.
  void AlignFixedSteps() {
    time_.accumulator_ = 0.0;
    time_.fixedTime_ = time_.time_;
  }
  // The longest frame the game simulates; a stall longer than this is not caught up.
  static constexpr double kMaxFrameTime = 0.25;

  // Runs one frame; `draw` false leaves out the render phase (a frame run to catch up with the
  // wall clock, which nobody would see).
  void Step(bool draw = true);
  void StepFrames(int frames);
  // Runs frames until Quit() or, when maxFrames >= 0, that many frames.
  void Run(long long maxFrames = -1);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool isQuitting() const { return quitting_; }
  // Tells every component that the application is quitting, then clears the world.
  void Shutdown();

  // Services join the frame in the order they are added.
  template <typename T, typename... Args>
  T& AddService(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    services_.push_back(std::move(s));
    return ref;
  }
  template <typename T>
  T* GetService() const {
    // Services are looked up on every call into them, and none leaves before the application
    // does: the first found for a type is kept in that type's slot (a miss is not kept).
    const size_t slot = ServiceSlot<T>();
    if (slot < foundServices_.size() && foundServices_[slot]) return static_cast<T*>(foundServices_[slot]);
    for (auto& s : services_) {
      T* t = nullptr;
      if constexpr (std::is_final_v<T>) {
        EngineService& service = *s;
        t = typeid(service) == typeid(T) ? static_cast<T*>(&service) : nullptr;
      } else {
        t = dynamic_cast<T*>(s.get());
      }
      if (t) {
        if (slot >= foundServices_.size()) foundServices_.resize(slot + 1);
        foundServices_[slot] = t;
        return t;
      }
    }
    return nullptr;
  }
  // The service of type T, made and added on first use (for services that components reach
  // for, such as the physics world).
  template <typename T>
  T& GetOrAddService() {
    if (T* t = GetService<T>()) return *t;
    return AddService<T>(*this);
  }
  const std::vector<std::unique_ptr<EngineService>>& services() const { return services_; }

 private:
  void RunFixedSteps();
  // A number of its own for each type of service asked for, from 0 up.
  static size_t NextServiceSlot();
  template <typename T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  ApplicationConfig config_;
  TimeState time_;
  RandomService random_;
  RoutineScheduler routines_;
  std::unique_ptr<FrameClock> clock_;
  std::unique_ptr<AssetStore> assets_;
  std::vector<std::unique_ptr<EngineService>> services_;
  mutable std::vector<void*> foundServices_;  // by ServiceSlot; each a T* of its slot's type
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool shutDown_ = false;
  Application* previous_ = nullptr;
};

}  // namespace engine
