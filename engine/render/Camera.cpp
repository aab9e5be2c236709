#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ARENA_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClipPlane", &Camera::nearClipPlane);
  type.Field("farClipPlane", &Camera::farClipPlane);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("main", &Camera::isMain);
}

RenderRegistry& RenderRegistry::Current() { return Application::Current().GetOrAddService<RenderRegistry>(); }

void Camera::OnEnable() { RenderRegistry::Current().Add(this); }
void Camera::OnDisable() { RenderRegistry::Current().Remove(this); }

Camera* Camera::main() {
  const auto& cameras = RenderRegistry::Current().cameras();
  for (Camera* c : cameras)
    if (c->isMain) return c;
  for (Camera* c : cameras)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale on the camera's object does not stretch the view.
  return Matrix4x4::Rotate(Quaternion::Inverse(transform()->rotation())) *
         Matrix4x4::Translate(-transform()->position());
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
  // A point in the camera's own plane has no place on screen; keep the maths finite.
  float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float depth = viewport.z;
  Vector3 view{(viewport.x * 2.0f - 1.0f) * depth * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * depth * tanHalf,
               depth};
  return transform()->rotation() * view + transform()->position();
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Vector3 eye = transform()->position();
  return {onNear, (onNear - eye).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
