#pragma once
// Private to engine/physics: the contact of a capsule or a sphere with a box, worked out exactly.
// Both are a segment (a point for the sphere) swollen by a radius, and a box is a smaller box
// swollen by its margin, so the contact is the closest pair of points of a segment and a box.
// Bullet's general convex test reaches the same pair by repeated support queries; for a fighter
// resting on the floor that cost most of the physics step.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// The parameter t in [0, 1] of the point of the segment a + t (b - a) nearest the box
// |x_i| <= half_i, and the squared distance between the two (0 where they meet).
btScalar SegmentBoxClosest(const btVector3& a, const btVector3& b, const btVector3& half, btScalar& t);

class SegmentBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  SegmentBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool boxFirst);
  ~SegmentBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Registered for (box, capsule or sphere) with boxFirst true and the other way round.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool boxFirst) : boxFirst(boxFirst) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    bool boxFirst;
  };

 private:
  bool boxFirst_;
  bool ownManifold_ = false;
  btPersistentManifold* manifold_;
};

}  // namespace engine::physics_detail
