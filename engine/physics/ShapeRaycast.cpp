/*
 * Intersects a ray with a box, sphere or capsule by solving for the entry distance directly.
 * RaycastShape carries the ray into the shape's frame, where the shape is centred on the origin,
 * picks the solver by shape type and turns the normal back on a hit. Distances need no conversion,
 * as the pose only turns and moves. On a miss the caller's hit is left as it was.
 */
#include "engine/physics/ShapeRaycast.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Slabs: the ray's entry is the last of its entries into the three pairs of faces.
bool ShapeRayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar length, ShapeRayHit& hit) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces is between them along its whole length or never, so it
    // either misses or leaves the interval alone.
    if (d[i] == btScalar(0)) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // For half extents of 1, a ray from (-3, 0, 0) along +x enters at 2 and leaves at 4; the axis
    // with the latest entry supplies the normal.
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  // Entering behind the start: the ray starts inside, or the box lies behind it.
  if (axis < 0 || enter < 0 || enter > length) return false;
  hit.distance = enter;
  hit.normal.setValue(0, 0, 0);
  hit.normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  return true;
}

bool ShapeRaySphere(btScalar radius, const btVector3& o, const btVector3& d, btScalar length, ShapeRayHit& hit) {
  // With a unit direction the hits solve t² + 2bt + c = 0. For radius 1 and a start 3 away heading
  // for the centre, c = 8, b = -3, disc = 1 and t = 2.
  const btScalar c = o.length2() - radius * radius;
  const btScalar b = o.dot(d);
  if (c < 0 || b > 0) return false;  // starts inside, or leaves it behind
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  // Rounding may put a start on the surface slightly behind zero.
  const btScalar t = std::max(btScalar(0), -b - std::sqrt(disc));
  if (t > length) return false;
  hit.distance = t;
  hit.normal = (o + d * t).normalized();
  return true;
}

// The capsule is its wall and its two end spheres; the ray enters it where it first enters one.
bool ShapeRayCapsule(int up, btScalar radius, btScalar halfHeight, const btVector3& o, const btVector3& d,
                     btScalar length, ShapeRayHit& hit) {
  // Tests the start against the whole capsule first; otherwise a ray starting inside the wall
  // could report an end sphere met from within.
  btVector3 toAxis = o;
  toAxis[up] -= std::clamp(o[up], -halfHeight, halfHeight);
  if (toAxis.length2() < radius * radius) return false;  // starts inside
  bool found = false;
  btScalar best = length;
  btVector3 oFlat = o, dFlat = d;
  oFlat[up] = 0;
  dFlat[up] = 0;
  const btScalar a = dFlat.length2();
  // A ray along the axis has no flat part and can enter only through an end sphere.
  if (a > btScalar(0)) {
    const btScalar b = oFlat.dot(dFlat), c = oFlat.length2() - radius * radius;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      // The quadratic describes an endless cylinder; only the stretch between the two sphere
      // centres is wall.
      const btScalar along = o[up] + d[up] * t;
      if (t >= 0 && t <= best && along >= -halfHeight && along <= halfHeight) {
        found = true;
        best = t;
        hit.distance = t;
        hit.normal = (oFlat + dFlat * t).normalized();
      }
    }
  }
  for (btScalar end : {-halfHeight, halfHeight}) {
    btVector3 centre(0, 0, 0);
    centre[up] = end;
    ShapeRayHit capHit;
    // Passing best as the length discards farther caps, and on a tie the earlier hit stays.
    if (ShapeRaySphere(radius, o - centre, d, best, capHit) && (!found || capHit.distance < best)) {
      found = true;
      best = capHit.distance;
      hit = capHit;
    }
  }
  return found;
}

}  // namespace

bool RaycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                  const btVector3& direction, btScalar length, ShapeRayHit& hit) {
  const btVector3 o = pose.invXform(origin);
  const btVector3 d = pose.getBasis().transpose() * direction;
  bool found = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      found = ShapeRayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, length, hit);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      found = ShapeRaySphere(static_cast<const btSphereShape&>(shape).getRadius(), o, d, length, hit);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      found = ShapeRayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), o, d, length, hit);
      break;
    }
    default:
      return false;
  }
  if (found) hit.normal = pose.getBasis() * hit.normal;
  return found;
}

}  // namespace engine::physics_detail
