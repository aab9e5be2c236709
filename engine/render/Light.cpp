#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ARENA_COMPONENT(Light) {
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("ambientColor", &Light::ambientColor);
}

void Light::OnEnable() { RenderRegistry::Current().Add(this); }
void Light::OnDisable() { RenderRegistry::Current().Remove(this); }

Light::Setting Light::Default() {
  // High and to the front-left, so boxes show three differently lit faces to a camera
  // looking along +Z.
  return {(Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::forward()).normalized(), Color(1.0f, 0.97f, 0.9f, 1.0f),
          Color(0.42f, 0.42f, 0.46f, 1.0f)};
}

Light::Setting Light::Current() {
  const auto& lights = RenderRegistry::Current().lights();
  if (lights.empty()) return Default();
  const Light* l = lights.front();
  Color c = l->color;
  return {l->transform()->forward().normalized(),
          Color(c.r * l->intensity, c.g * l->intensity, c.b * l->intensity, 1.0f), l->ambientColor};
}

}  // namespace engine
