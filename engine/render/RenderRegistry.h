#pragma once
// What there is to draw: the enabled cameras, lights and mesh renderers of the running game,
// kept up to date by the components themselves. Headless runs keep it too, so the main
// camera and its maths work without a window.
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Application;
class Camera;
class Light;
class MeshRenderer;

class RenderRegistry : public EngineService {
 public:
  explicit RenderRegistry(Application&) {}

  // The registry of the current Application.
  static RenderRegistry& Current();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

  void Add(Camera* c) { cameras_.push_back(c); }
  void Add(Light* l) { lights_.push_back(l); }
  void Add(MeshRenderer* r);
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Remove(Light* l) { std::erase(lights_, l); }
  // Effects switch on and off all the time among many meshes: the last renderer takes the
  // leaving one's place (drawing sorts them anyway).
  void Remove(MeshRenderer* r);

 private:
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
