/*
 * Turns collider fields into world-unit shapes and enrols each collider in the physics world.
 * Enabling adds it to the world, which sets world_ and record_ and calls back ScaledShape and
 * worldCenter to build the Bullet side. Disabling or destroying removes it, and the world clears
 * both pointers.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletBodies.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  return record_ && record_->owner ? record_->owner->rigidbody : nullptr;
}

Vector3 Collider::worldCenter() const {
  Transform* t = transform();
  if (center == Vector3::zero()) return t->position();
  // Scale comes before rotation because center lies along the object's own axes: (0, 1, 0) at
  // scale 2, unrotated, gives an offset of (0, 2, 0).
  return t->position() + t->rotation() * Vector3::Scale(center, t->lossyScale());
}

Quaternion Collider::worldRotation() const { return transform()->rotation(); }

void Collider::OnEnable() { Application::Current().GetOrAddService<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
  // Does nothing after OnDisable has removed the collider, as world_ is null by then.
  if (world_) world_->Remove(*this);
}

ColliderShape BoxCollider::ScaledShape(Vector3 lossyScale) const {
  ColliderShape s;
  s.type = ColliderShapeType::Box;
  s.halfExtents = Abs(Vector3::Scale(size, lossyScale)) * 0.5f;
  return s;
}

ColliderShape SphereCollider::ScaledShape(Vector3 lossyScale) const {
  Vector3 a = Abs(lossyScale);
  ColliderShape s;
  s.type = ColliderShapeType::Sphere;
  // A sphere stays round, so the largest scale wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
  s.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
  return s;
}

ColliderShape CapsuleCollider::ScaledShape(Vector3 lossyScale) const {
  Vector3 a = Abs(lossyScale);
  // Keeps a[axis] in range whatever the field holds; the field itself is left alone.
  int axis = std::clamp(direction, 0, 2);
  float across = 0.0f;
  // Only the two axes across the capsule widen it: direction 1, radius 0.5 and scale (2, 5, 3)
  // give radius 1.5, while height 2 becomes 10.
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, a[i]);
  ColliderShape s;
  s.type = ColliderShapeType::Capsule;
  s.direction = axis;
  s.radius = std::fabs(radius) * across;
  s.height = std::fabs(height) * a[axis];
  return s;
}

void CapsuleCollider::OnEnable() {
  if (direction < 0 || direction > 2)
    Log::Warning(Str("CapsuleCollider on \"", gameObject()->name(), "\": direction ", direction,
                     " is not 0 (X), 1 (Y) or 2 (Z); using ", std::clamp(direction, 0, 2)));
  Collider::OnEnable();
}

ARENA_COMPONENT(Collider) {
  type.Field("center", &Collider::center);
  type.Field("isTrigger", &Collider::isTrigger);
}

ARENA_COMPONENT(BoxCollider) {
  type.Base<Collider>();
  type.Field("size", &BoxCollider::size);
}

ARENA_COMPONENT(SphereCollider) {
  type.Base<Collider>();
  type.Field("radius", &SphereCollider::radius);
}

ARENA_COMPONENT(CapsuleCollider) {
  type.Base<Collider>();
  type.Field("radius", &CapsuleCollider::radius);
  type.Field("height", &CapsuleCollider::height);
  type.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
