#pragma once
// Something the interface draws: an image or a text. Also what touches land on: a graphic
// that is a raycast target takes the touches over its rectangle, for itself or for the
// button, toggle or stick above it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  Rect GetScreenRect() const;
  // The colour's alpha times the alphas of the canvas groups above.
  float EffectiveAlpha() const;
  // Drawn this frame: active, enabled, under a canvas and not faded out.
  bool IsDrawn() const;
  // Takes touches: drawn or not, a raycast target, active and enabled, under a canvas, and
  // no group above lets touches through or has faded it out completely.
  bool IsRaycastable() const;
  // The same two, given what the canvas groups above make of it (the canvas known to be on).
  bool IsDrawnWith(const CanvasGroup::Effect& groups) const;
  bool IsRaycastableWith(const CanvasGroup::Effect& groups) const;
};

}  // namespace engine
