#pragma once
// A service that joins the frame: physics, animation, input, rendering and audio hang off the
// Application this way, so the core knows none of them.
namespace engine {

class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  // 1. Input is read.
  virtual void ReadInput() {}
  // 2. After the FixedUpdate hooks of each fixed step (the physics step and its triggers).
  virtual void FixedStep() {}
  // 5. Animators advance, enter states and fire their events.
  virtual void Animate() {}
  // 7. The frame is drawn.
  virtual void Render() {}
  // Around scene changes: before the old scene's objects go, after the new scene is live.
  virtual void BeforeSceneUnload(Scene&) {}
  virtual void AfterSceneLoad(Scene&) {}
};

}  // namespace engine
