#pragma once
// The base of widgets a player operates (buttons, toggles): the interactable flag, which
// the canvas groups above can override.
#include "engine/core/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;

class Selectable : public Component, public PointerTarget {
 public:
  bool interactable = true;

  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;
  // A player could operate it now: active, enabled and interactable.
  bool IsOperable() const { return isActiveAndEnabled() && IsInteractable(); }
  // The graphic on the same object, which the renderer may tint while not interactable.
  Graphic* targetGraphic() const;
};

}  // namespace engine
