/*
 * Finds the contact between a box and a sphere or capsule and adds at most one point per call to a
 * Bullet manifold. processCollision turns the round shape into a segment in the box's frame and
 * asks SegmentBoxClosest for the nearest parameter. The normal and depth then come from the gap
 * between the closest points or, when the segment meets the core, from the face that is cheapest
 * to leave by. The manifold is either handed in at construction or fetched from the dispatcher,
 * and only a fetched one is released in the destructor.
 */
#include "engine/physics/SegmentBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <new>

namespace engine::physics_detail {

namespace {

// Adds up, axis by axis, how far the point at t lies outside its slab. With half extents of 1 and
// the point (3, 0, -2) the overshoots are 2, 0 and -1, so the result is 5.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& d, const btVector3& half, btScalar t) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar p = a[i] + d[i] * t;
    const btScalar out = p < -half[i] ? p + half[i] : p > half[i] ? p - half[i] : btScalar(0);
    sum += out * out;
  }
  return sum;
}

}  // namespace

// Between the points where the segment crosses a face plane, each coordinate stays below, inside
// or above its slab, so the squared distance is one quadratic whose least value is found exactly.
btScalar SegmentBoxClosest(const btVector3& a, const btVector3& b, const btVector3& half, btScalar& t) {
  const btVector3 d = b - a;
  // The crossings in order, between 0 and 1 (at most six of them).
  btScalar cuts[8] = {0, 1};
  int count = 2;
  for (int i = 0; i < 3; ++i) {
    // A coordinate that does not change crosses no face plane, and dividing by it would be
    // meaningless.
    if (d[i] == btScalar(0)) continue;
    for (btScalar face : {-half[i], half[i]}) {
      const btScalar at = (face - a[i]) / d[i];
      // The strict bounds keep every cut above cuts[0] = 0, which therefore ends the insertion
      // loop below without an index check. Inserting 0.25 into {0, 1} moves the 1 up a slot and
      // gives {0, 0.25, 1}.
      if (!(at > 0 && at < 1)) continue;
      int k = count++;
      for (; cuts[k - 1] > at; --k) cuts[k] = cuts[k - 1];
      cuts[k] = at;
    }
  }
  btScalar best = BT_LARGE_FLOAT;
  t = 0;
  for (int k = 0; k + 1 < count; ++k) {
    // No face plane is crossed inside an interval, so its midpoint tells for the whole of it which
    // side of each slab the segment is on.
    const btScalar lo = cuts[k], hi = cuts[k + 1], mid = (lo + hi) * btScalar(0.5);
    btScalar quad = 0, lin = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar p = a[i] + d[i] * mid;
      if (p >= -half[i] && p <= half[i]) continue;
      const btScalar face = p < -half[i] ? -half[i] : half[i];
      // The squared distance is quad t² + 2 lin t + a constant, least at -lin / quad. For half
      // extents of 1, a = (0, 3, 0) and b = (3, 0, 0), the middle interval [1/3, 2/3] has quad 18
      // and lin -9, so t = 0.5 and the squared distance is 0.5.
      quad += d[i] * d[i];
      lin += d[i] * (a[i] - face);
    }
    // With quad at zero the distance is constant over the interval, so its start serves as well as
    // any point.
    const btScalar at = quad > 0 ? std::clamp(-lin / quad, lo, hi) : lo;
    const btScalar dist2 = SegmentBoxDistance2(a, d, half, at);
    if (dist2 < best) {
      best = dist2;
      t = at;
    }
  }
  return best;
}

SegmentBoxAlgorithm::SegmentBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool boxFirst)
    : btActivatingCollisionAlgorithm(ci, body0, body1), boxFirst_(boxFirst), manifold_(ci.m_manifold) {
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
}

SegmentBoxAlgorithm::~SegmentBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SegmentBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (ownManifold_ && manifold_) manifolds.push_back(manifold_);
}

void SegmentBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* boxSide = boxFirst_ ? body0 : body1;
  const btCollisionObjectWrapper* roundSide = boxFirst_ ? body1 : body0;
  const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
  const btScalar boxMargin = box->getMargin();
  // Bullet's implicit dimensions are the half extents without the margin, which is why the margin
  // comes back in the depth and in the point on the box.
  const btVector3 core = box->getImplicitShapeDimensions();
  const btCollisionShape* round = roundSide->getCollisionShape();
  // A sphere keeps halfHeight at 0, so both segment ends fall on its centre and the choice of up
  // has no effect.
  btScalar radius = 0, halfHeight = 0;
  int up = 1;
  if (round->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = static_cast<const btSphereShape*>(round)->getRadius();
  } else {
    const auto* capsule = static_cast<const btCapsuleShape*>(round);
    radius = capsule->getRadius();
    halfHeight = capsule->getHalfHeight();
    up = capsule->getUpAxis();
  }
  // The segment in the box's frame.
  const btTransform& boxPose = boxSide->getWorldTransform();
  const btTransform& roundPose = roundSide->getWorldTransform();
  const btVector3 axis = roundPose.getBasis().getColumn(up) * halfHeight;
  const btVector3 a = boxPose.invXform(roundPose.getOrigin() - axis);
  const btVector3 b = boxPose.invXform(roundPose.getOrigin() + axis);
  btScalar t = 0;
  const btScalar dist2 = SegmentBoxClosest(a, b, core, t);
  btVector3 onSegment = a + (b - a) * t, onCore = onSegment;
  for (int i = 0; i < 3; ++i) onCore[i] = std::clamp(onCore[i], -core[i], core[i]);
  btVector3 normal;  // from the box towards the round shape, in the box's frame
  btScalar depth;
  // Below a distance of about 1e-6 the difference of the two points is too short to give a
  // direction.
  if (dist2 > btScalar(1e-12)) {
    const btScalar dist = btSqrt(dist2);
    normal = (onSegment - onCore) / dist;
    depth = dist - radius - boxMargin;
  } else {
    // The segment reaches into the box's core: out through the face that needs the least push.
    btScalar push = BT_LARGE_FLOAT;
    int face = 1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
      // The push must carry the whole segment past the face, so the end furthest from that face
      // counts. With core 1 and ends at 0.2 and 0.8, leaving upwards takes 0.8 and downwards 1.8.
      const btScalar outUp = core[i] - std::min(a[i], b[i]), outDown = std::max(a[i], b[i]) + core[i];
      if (outUp < push) push = outUp, face = i, sign = 1;
      if (outDown < push) push = outDown, face = i, sign = -1;
    }
    normal.setValue(0, 0, 0);
    normal[face] = sign;
    depth = -push - radius - boxMargin;
    // Takes the end that lies deepest as seen from the chosen face: the lower one for a positive
    // sign, the higher one for a negative sign.
    onSegment = (sign > 0) == (a[face] < b[face]) ? a : b;
    onCore = onSegment;
    onCore[face] = sign * core[face];
  }
  // A small positive depth, a gap still below the threshold, is recorded as well.
  if (depth < manifold_->getContactBreakingThreshold()) {
    const btVector3 worldNormal = boxPose.getBasis() * normal;
    // Going from this point along the normal by depth lands on the round shape's surface, the
    // point needed when that shape is body1.
    const btVector3 onBox = boxPose * (onCore + normal * boxMargin);
    // The result wants the normal on body1 pointing at body0 and the point on body1.
    if (boxFirst_)
      result->addContactPoint(-worldNormal, onBox + worldNormal * depth, depth);
    else
      result->addContactPoint(worldNormal, onBox, depth);
  }
  if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* SegmentBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  // The memory belongs to the dispatcher's allocator, hence placement new.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SegmentBoxAlgorithm));
  return new (memory) SegmentBoxAlgorithm(ci, body0, body1, boxFirst);
}

}  // namespace engine::physics_detail
