#pragma once
// A perspective camera. Viewport points run from (0, 0) at the bottom-left of the screen to
// (1, 1) at the top-right, screen points in pixels from the bottom-left; the z of both is the
// distance in front of the camera along its forward axis (negative behind it).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // The scene's main camera (serialised as "main").
  bool isMain = false;

  // The enabled camera marked main, else the first enabled one tagged "MainCamera"; null
  // when there is neither.
  static Camera* main();

  // The screen the camera draws on.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to view space: the camera at the origin looking along +Z, +Y up.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the camera through a point of the near plane.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
