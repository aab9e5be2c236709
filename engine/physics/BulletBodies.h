#pragma once
// Private to engine/physics: what the physics world keeps for each component on the Bullet side.
// Nothing outside this folder includes it.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized(); }

// A pose compared exactly: the transform moved by hand when any component differs.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
           rotation.w == o.rotation.w;
  }
  btTransform ToBt() const { return btTransform(physics_detail::ToBt(rotation), physics_detail::ToBt(position)); }
};

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kStandaloneCollider = 1, kRigidBody = 2 };

struct BodyRecord;

// One enabled collider. A solid collider of a Rigidbody is a child of the body's compound
// shape; any other (static, or a trigger) is a collision object of its own.
struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;
  // The Rigidbody it belongs to (solid child or attached trigger), or null when static.
  BodyRecord* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  // What the Bullet side was built from, to notice changes.
  ColliderShape builtShape;
  ColliderShape builtOwnShape;  // the collider's fields as last seen to give builtShape
  Vector3 builtCenter;
  bool builtTrigger = false;
  int builtLayer = 0;
  // Standalone: the world pose last given to the object. Compound child: the pose relative to
  // the body's object.
  Pose pose;
  // Standalone: the transforms' change count when the pose and scale were last read.
  std::uint64_t readAt = 0;

  bool inCompound() const { return owner && !object; }
};

// One enabled Rigidbody.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  // The body's shape when it has several colliders (or one turned against the body).
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  // Solid colliders, in the order of the compound's children.
  std::vector<ColliderRecord*> colliders;
  std::vector<ColliderRecord*> triggers;
  // Centre of mass relative to the object's pivot, in the object's (unscaled) frame.
  Vector3 centerOfMass;
  // The transform's world pose as the world last saw or wrote it.
  Pose pose;
  // Fields as last applied.
  float builtMass = 0;
  int builtLayer = 0;
  bool builtKinematic = false;
  bool builtGravity = true;
  RigidbodyConstraints builtConstraints = RigidbodyConstraints::None;
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;
  // Asleep when the step began: such a body, still asleep after it, has nothing to write back.
  bool asleepBefore = false;
  // Kinematic: seconds since the game last moved it.
  float stillTime = 0;

  bool dynamic() const { return !builtKinematic; }
  // The body's world transform for a pose of its object.
  btTransform BodyTransformFor(const Pose& objectPose) const {
    return btTransform(ToBt(objectPose.rotation), ToBt(objectPose.position + objectPose.rotation * centerOfMass));
  }
  Pose ObjectPoseOf(const btTransform& t) const {
    Quaternion r = FromBt(t.getRotation());
    return {FromBt(t.getOrigin()) - r * centerOfMass, r};
  }
};

}  // namespace engine::physics_detail
