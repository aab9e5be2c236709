#include "engine/anim/AnimationService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimationService::Add(Animator* animator) {
  animator->service_ = this;
  animator->serviceSlot_ = animators_.size();
  animators_.push_back(animator);
}

void AnimationService::Remove(Animator* animator) {
  if (animator->service_ != this) return;
  // Emptied in place: an event handler may disable animators while the list is walked.
  animators_[animator->serviceSlot_] = nullptr;
  animator->service_ = nullptr;
  ++removed_;
  if (!animating_) Compact();
}

void AnimationService::Compact() {
  if (removed_ == 0) return;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->serviceSlot_ = i;
  removed_ = 0;
}

void AnimationService::Animate() {
  const float dt = app_.time().deltaTime();
  animating_ = true;
  // Animators enabled during this pass start with the next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a || a->IsDestroyPending() || a->gameObject()->IsDestroyPending()) continue;
    a->Advance(dt);
  }
  animating_ = false;
  Compact();
}

}  // namespace engine
