#pragma once
// Advances the Animators in the frame's animation slot: after routines, before LateUpdate.
#include <cstddef>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Animator;
class Application;

class AnimationService final : public EngineService {
 public:
  explicit AnimationService(Application& app) : app_(app) {}

  // Every active, enabled Animator, in the order they were enabled, by this frame's time.
  void Animate() override;
  size_t animatorCount() const { return animators_.size() - removed_; }

 private:
  friend class Animator;
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Compact();

  Application& app_;
  std::vector<Animator*> animators_;
  size_t removed_ = 0;
  bool animating_ = false;
};

}  // namespace engine
