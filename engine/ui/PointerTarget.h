#pragma once
// What a widget that reacts to touches implements. The event system finds the nearest one
// at or above the graphic a touch lands on and sends it the pointer's story.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  // Screen pixels, origin bottom-left.
  Vector2 position;
  // Where this pointer went down.
  Vector2 pressPosition;
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  // Moves of a pointer that went down on this target, wherever it is now.
  virtual void OnDrag(const PointerEventData&) {}
  // The pointer that went down on this target came up (anywhere).
  virtual void OnPointerUp(const PointerEventData&) {}
  // The pointer went down and came up on this same target.
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
