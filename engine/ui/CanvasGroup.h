#pragma once
// Fades, locks or lets touches through a whole branch of the interface at once. Groups
// nest: alphas multiply, and any group above that is not interactable or does not block
// touches applies to everything below it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  CanvasGroup();
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  // False: the widgets below neither take nor stop touches.
  bool blocksRaycasts = true;
  // True: groups above this one are not consulted.
  bool ignoreParentGroups = false;

  // What the groups from `go` up to the canvas make of it. Disabled groups count for nothing.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Of(const class GameObject* go);
  // The effect on `go` given the effect on its parent: a walk down the tree.
  static Effect Combine(const Effect& parent, const class GameObject* go);

 private:
  // True when some group that exists (enabled or not) sits on `go`.
  static bool AnyOn(const GameObject* go);
};

}  // namespace engine
