#pragma once
// A picture (or a plain coloured rectangle when it has no sprite), whole or partly filled
// as cooldown dials and life bars are, or sliced: the picture's edges kept at their size and
// its middle stretched, so one rounded frame serves panels and buttons of every size.
#include "engine/assets/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

  AssetRef<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Sliced: the band of sprite pixels along each edge that is not stretched, and the canvas
  // units one of those pixels takes. A rectangle smaller than its two bands shrinks them.
  float sliceBorder = 0.0f;
  float sliceScale = 1.0f;

  // 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);

  // The part of the rectangle a Horizontal or Vertical fill covers, in screen pixels (the
  // whole rectangle for Simple images and radial fills, whose sweep the renderer draws).
  Rect GetFilledScreenRect() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
