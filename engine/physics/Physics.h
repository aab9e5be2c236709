#pragma once
// Queries and settings of the current Application's physics world, for game code:
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vector3::down(), hit, 0.1f)) ...
//
// Layers are GameObject::layer, 0 to 31. Layer 2 is "Ignore Raycast": the default ray-cast set
// leaves it out. Rays skip trigger colliders unless asked to hit them, and a ray that starts
// inside a collider does not hit that collider.
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  // Unit normal of the surface at `point`, facing the ray.
  Vector3 normal;
  float distance = 0.0f;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int DefaultLayer = 0;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int kLayerCount = 32;
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

  // The nearest collider along the ray within maxDistance on the layers of layerMask.
  // `direction` need not be of unit length; a zero direction hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers, RaycastHit* hitInfo = nullptr,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
    return Raycast(origin, direction, maxDistance, layerMask, &hitInfo, triggers);
  }

  // The layer collision matrix: bodies (and triggers) on two ignored layers pass through each
  // other. Pairs already touching part at the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
};

}  // namespace engine
