#pragma once
// Colliders: the shapes that bodies collide with, rays hit and triggers sense.
//
// A collider belongs to the nearest Rigidbody on its object or above it (looked for when the
// collider or the Rigidbody is enabled); without one it is static (the arena's floor, walls and
// props). Sizes are given in the object's own units and follow the transform's lossy scale.
// Field changes reach the world at the start of the next fixed step. A trigger collider pushes
// nothing: it reports entries to TriggerListener components (see TriggerListener.h) and is not
// hit by rays by default. Layers (GameObject::layer) choose which pairs meet and what rays see.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
}

enum class ColliderShapeType { Box, Sphere, Capsule };

// A collider's shape in world units, around its centre.
struct ColliderShape {
  ColliderShapeType type = ColliderShapeType::Box;
  Vector3 halfExtents;  // box
  float radius = 0;     // sphere and capsule
  float height = 0;     // capsule, end to end, caps included
  int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z

  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  // Centre of the shape in the object's local space.
  Vector3 center;
  // Senses overlaps instead of colliding.
  bool isTrigger = false;

  // The body this collider is part of; null for a static collider or while it is inactive.
  Rigidbody* attachedRigidbody() const;
  // The shape scaled by `lossyScale` (absolute values are used: mirroring changes nothing).
  virtual ColliderShape ScaledShape(Vector3 lossyScale) const = 0;
  // The fields ScaledShape works from, as they are set (a box's size stands in halfExtents):
  // while its transforms stand still, the shape changes only when these do.
  virtual ColliderShape OwnShape() const = 0;
  // World pose of the shape's centre.
  Vector3 worldCenter() const;
  Quaternion worldRotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();
  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  ColliderShape OwnShape() const override { return {ColliderShapeType::Box, size}; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  ColliderShape OwnShape() const override { return {ColliderShapeType::Sphere, {}, radius}; }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  // End to end along `direction`, caps included; shorter than 2 × radius makes a sphere.
  float height = 2.0f;
  int direction = 1;
  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  ColliderShape OwnShape() const override { return {ColliderShapeType::Capsule, {}, radius, height, direction}; }
  // Warns about a direction other than 0, 1 or 2 (the nearest axis is used).
  void OnEnable() override;
};

}  // namespace engine
