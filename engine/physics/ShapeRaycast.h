#pragma once
// Private to engine/physics: a ray against one box, sphere or capsule, worked out exactly.
// Bullet's own ray test walks towards the shape by repeated support queries, which costs a
// fighter's ground test most of its time and gives the same answer within its tolerance.
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

struct ShapeRayHit {
  btScalar distance = 0;
  btVector3 normal;  // in the frame the ray was given in, facing the ray
};

// The first point along the ray (from `origin`, unit `direction`, at most `length` long) where
// it enters `shape` placed at `pose`. A ray that starts inside the shape passes it, as Bullet's
// does; shapes other than a box, a sphere or a capsule are never hit.
bool RaycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                  const btVector3& direction, btScalar length, ShapeRayHit& hit);

}  // namespace engine::physics_detail
