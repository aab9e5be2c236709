#pragma once
// The root of an interface tree drawn over the screen.
//
// Layouts are made for a reference resolution (1280 x 720 by default) and scaled to the
// real screen: the scale factor blends, in log space, between matching the screen's width
// (matchWidthOrHeight 0) and its height (1). The root canvas's rectangle is the screen
// divided by the scale factor, so a layout for 1280 x 720 fills any 16:9 screen.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class RectTransform;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;
  // Canvases draw (and take touches) in this order, higher on top; equal orders go by the
  // order they were enabled in.
  int sortingOrder = 0;

  // Screen pixels per canvas unit, from the current screen size.
  float scaleFactor() const;
  // The screen size in pixels, as the event system knows it.
  Vector2 screenSize() const;
  RectTransform* rectTransform() const;
  bool isRootCanvas() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  EventSystem* events_ = nullptr;
};

}  // namespace engine
