#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualInput.h"

namespace engine {

ARENA_COMPONENT(Joystick) {
  type.Field("handleRange", &Joystick::handleRange);
  type.Field("deadZone", &Joystick::deadZone);
  type.Field("horizontalAxisName", &Joystick::horizontalAxisName);
  type.Field("verticalAxisName", &Joystick::verticalAxisName);
  type.Field("handle", &Joystick::handle);
}

ARENA_COMPONENT(FixedJoystick) { type.Base<Joystick>(); }

namespace {
VirtualAxisService& Axes() { return Application::Current().GetOrAddService<VirtualAxisService>(); }

// Registers the axis unless someone already has; true when this call registered it.
bool Claim(VirtualAxisService& axes, const std::string& name) {
  return !name.empty() && !axes.AxisExists(name) && axes.RegisterVirtualAxis(name);
}
}  // namespace

float Joystick::ScreenRadius() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return 0.0f;
  Rect r = rt->GetScreenRect();
  return std::min(r.width, r.height) * 0.5f;
}

Vector2 Joystick::ScreenCenter() const {
  RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->GetScreenRect().center() : Vector2::zero();
}

void Joystick::OnEnable() {
  VirtualAxisService& axes = Axes();
  ownsHorizontal_ = Claim(axes, horizontalAxisName);
  ownsVertical_ = Claim(axes, verticalAxisName);
  WriteAxes();
}

void Joystick::OnDisable() {
  pressed_ = false;
  SetInput(Vector2::zero());
  VirtualAxisService& axes = Axes();
  if (ownsHorizontal_) axes.UnRegisterVirtualAxis(horizontalAxisName);
  if (ownsVertical_) axes.UnRegisterVirtualAxis(verticalAxisName);
  ownsHorizontal_ = ownsVertical_ = false;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  pressed_ = true;
  OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (!pressed_) return;
  float radius = ScreenRadius();
  if (radius <= 0.0f) {
    SetInput(Vector2::zero());
    return;
  }
  Vector2 d = (e.position - ScreenCenter()) / radius;
  float m = d.magnitude();
  if (m < deadZone || m == 0.0f)
    d = Vector2::zero();
  else if (m > 1.0f)
    d = d / m;
  SetInput(d);
}

void Joystick::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  SetInput(Vector2::zero());
}

void Joystick::SetInput(Vector2 v) {
  input_ = v;
  if (RectTransform* h = handle.get()) {
    RectTransform* rt = GetComponent<RectTransform>();
    float localRadius = rt ? std::min(rt->rect().width, rt->rect().height) * 0.5f : 0.0f;
    h->SetAnchoredPosition(v * (localRadius * handleRange));
  }
  WriteAxes();
}

void Joystick::WriteAxes() {
  if (!Application::HasCurrent()) return;
  VirtualAxisService& axes = Axes();
  if (!horizontalAxisName.empty() && axes.AxisExists(horizontalAxisName)) axes.SetAxis(horizontalAxisName, input_.x);
  if (!verticalAxisName.empty() && axes.AxisExists(verticalAxisName)) axes.SetAxis(verticalAxisName, input_.y);
}

}  // namespace engine
