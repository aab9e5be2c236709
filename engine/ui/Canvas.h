#pragma once
// The root of an interface tree, drawn over the screen or placed in the world.
//
// Layouts are made for a reference resolution (1280 x 720 by default) and scaled to the
// real screen: the scale factor blends, in log space, between matching the screen's width
// (matchWidthOrHeight 0) and its height (1). A screen canvas's rectangle is the screen
// divided by the scale factor, so a layout for 1280 x 720 fills any 16:9 screen.
//
// A world canvas (life bars and names over fighters) hangs on an object of the 3D scene.
// The renderer draws its tree over the scene, after the meshes and below every screen
// canvas, centred (at its pivot) on the screen point where the main camera sees the
// object's world position; nothing is drawn when that point is behind the camera or off
// the screen. Its rectangle is its own size, scaled by the scale factor like a screen
// canvas, whatever the distance: a name stays as readable on a far fighter as on a near
// one, which is what a small phone screen needs. The object's own rotation and scale are
// left out, so the tree always faces the player. World canvases take no touches.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class RectTransform;

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;
  // Screen canvases draw (and take touches) in this order, higher on top; equal orders go
  // by the order they were enabled in. World canvases go by distance instead.
  int sortingOrder = 0;

  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // A world canvas's place on screen in pixels: where the renderer last saw its object.
  // Its tree is laid out around this point.
  Vector2 worldScreenPoint() const { return worldScreenPoint_; }
  void PlaceOnScreen(Vector2 screenPoint) { worldScreenPoint_ = screenPoint; }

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
  Vector2 worldScreenPoint_;
};

}  // namespace engine
