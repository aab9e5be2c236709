#pragma once
// An on-screen stick. A finger that goes down on it drags the handle; the deflection from
// the centre, in stick radii, is reported as Horizontal and Vertical in -1..1, clamped to
// the unit circle, zero inside the dead zone and zero again when the finger lifts.
//
// It also writes the two values into named virtual axes (horizontalAxisName and
// verticalAxisName; an empty name writes nothing), registering the axes while enabled when
// nobody else has.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class RectTransform;
class VirtualAxisService;

class Joystick : public Component, public PointerTarget {
 public:
  // How far the handle travels, in radii of the stick's background.
  float handleRange = 1.0f;
  // Deflections shorter than this (in radii, 0..1) read as zero.
  float deadZone = 0.0f;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  // The knob, moved to show the deflection; optional.
  ObjectRef<RectTransform> handle;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vector2 Direction() const { return input_; }
  bool isPressed() const { return pressed_; }
  // The stick's radius on screen, in pixels: half the shorter side of its rectangle.
  float ScreenRadius() const;
  Vector2 ScreenCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void SetInput(Vector2 v);
  void WriteAxes();
  Vector2 input_;
  bool pressed_ = false;
  VirtualAxisService* axes_ = nullptr;  // the application's, from the first OnEnable
  bool ownsHorizontal_ = false;
  bool ownsVertical_ = false;
};

// The stick fixed in place on the screen.
class FixedJoystick : public Joystick {};

}  // namespace engine
