#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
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
  if (!axes_) axes_ = &Application::Current().GetOrAddService<VirtualAxisService>();
  ownsHorizontal_ = Claim(*axes_, horizontalAxisName);
  ownsVertical_ = Claim(*axes_, verticalAxisName);
  WriteAxes();
}

void Joystick::OnDisable() {
  pressed_ = false;
  SetInput(Vector2::zero());
  if (ownsHorizontal_) axes_->UnRegisterVirtualAxis(horizontalAxisName);
  if (ownsVertical_) axes_->UnRegisterVirtualAxis(verticalAxisName);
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
  if (!axes_) return;
  if (!horizontalAxisName.empty() && axes_->AxisExists(horizontalAxisName))
    axes_->SetAxis(horizontalAxisName, input_.x);
  if (!verticalAxisName.empty() && axes_->AxisExists(verticalAxisName)) axes_->SetAxis(verticalAxisName, input_.y);
}

}  // namespace engine
