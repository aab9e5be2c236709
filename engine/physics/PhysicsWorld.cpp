#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletBodies.h"
#include "engine/physics/SegmentBoxAlgorithm.h"
#include "engine/physics/ShapeRaycast.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {
// Bullet works out every moving body's next pose once more per step only to find the fast ones
// that want swept (continuous) contacts. A Rigidbody here has no continuous mode, so no body
// ever asks for them: the step goes without.
class ArenaDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

  // Bullet's own loop, less two kinds of wasted work. Damping: the Rigidbody's drag is applied
  // by the world itself, so Bullet's damping stays zero and would scale every velocity by
  // exactly one. Sleepers: the pose predicted here only widens the bounds of awake bodies; a
  // body asleep keeps its bounds, and once awake it is predicted again before they are read.
  void predictUnconstraintMotion(btScalar timeStep) override {
    BT_PROFILE("predictUnconstraintMotion");
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
        body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
};
}  // namespace physics_detail

namespace {

// Bullet multiplies the frictions of the two sides; this gives contacts a friction of 0.6.
constexpr float kFriction = 0.7745967f;
// A body slower than this (metres and radians a second) for two seconds goes to sleep, and
// costs nothing until something touches it: most of the arena's bodies stand still.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepAfter = 2.0f;  // Bullet's own wait
// Rays longer than this are cut: the arena is far smaller, and float fractions stay precise.
constexpr float kMaxRayLength = 10000.0f;

float Volume(const ColliderShape& s) {
  constexpr float kPi = 3.14159265358979f;
  switch (s.type) {
    case ColliderShapeType::Box:
      return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShapeType::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ColliderShapeType::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
      return kPi * s.radius * s.radius * cylinder + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
  }
  return 0.0f;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  constexpr float kMinExtent = 1e-3f;
  switch (s.type) {
    case ColliderShapeType::Box: {
      btVector3 half(std::max(s.halfExtents.x, kMinExtent), std::max(s.halfExtents.y, kMinExtent),
                     std::max(s.halfExtents.z, kMinExtent));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.5)));
      return box;
    }
    case ColliderShapeType::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShapeType::Capsule: {
      float r = std::max(s.radius, kMinExtent);
      float cylinder = std::max(0.0f, s.height - 2.0f * r);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

bool LayerInMask(int layer, int mask) {
  return layer >= 0 && layer < Physics::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

Pose WorldPoseOf(const Collider& c) { return {c.worldCenter(), c.worldRotation()}; }

Pose ObjectPoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

std::uint64_t PairKey(const ColliderRecord& a, const ColliderRecord& b) {
  auto lo = std::min(a.serial, b.serial), hi = std::max(a.serial, b.serial);
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

}  // namespace

class PhysicsWorld::Impl : public btOverlapFilterCallback {
 public:
  // `pools`: where contacts and contact algorithms come from. Making them touches megabytes, so
  // a world that starts afresh keeps its predecessor's, all given back by then.
  explicit Impl(std::unique_ptr<btDefaultCollisionConfiguration> pools = nullptr)
      : config_(pools ? std::move(pools) : std::make_unique<btDefaultCollisionConfiguration>()) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(this);
    for (int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
      dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &boxFirst_);
      dispatcher_.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &boxSecond_);
    }
    world_.setGravity(ToBt(gravity_));
    // Six passes over the contacts, as the fighting games' usual engines take: the arena has
    // bodies on the ground and against walls, not towers of stacked crates that need more.
    world_.getSolverInfo().m_numIterations = 6;
    // Bounds stretched ahead of a moving body by half its size: a walking fighter is filed again
    // in the broadphase every few steps instead of on every one.
    broadphase_.setVelocityPrediction(0.5f);
    // Static colliders keep their bounds until they are moved, which is rare.
    world_.setForceUpdateAllAabbs(false);
  }

  ~Impl() override {
    // Components outlive nothing of ours inside an Application; elsewhere let them go quietly.
    for (auto& b : bodies_) {
      world_.removeRigidBody(b->body.get());
      b->rigidbody->record_ = nullptr;
      b->rigidbody->world_ = nullptr;
    }
    for (auto& c : colliders_) {
      if (c->object) world_.removeCollisionObject(c->object.get());
      c->collider->record_ = nullptr;
      c->collider->world_ = nullptr;
    }
  }

  // --- membership -----------------------------------------------------------------------

  void AddCollider(PhysicsWorld& outer, Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->serial = nextSerial_++;
    c.record_ = rec.get();
    c.world_ = &outer;
    ColliderRecord& r = *rec;
    colliders_.push_back(std::move(rec));
    fresh_.push_back(&r);
    Place(r);
  }

  void RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    Unplace(*r);
    ForgetOverlaps(r->serial);
    fresh_.erase(std::remove(fresh_.begin(), fresh_.end(), r), fresh_.end());
    c.record_ = nullptr;
    c.world_ = nullptr;
    colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(), [r](auto& p) { return p.get() == r; }));
  }

  void AddRigidbody(PhysicsWorld& outer, Rigidbody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    rec->builtMass = std::nanf("");
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &rec->empty);
    info.m_friction = kFriction;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kRigidBody);
    rb.record_ = rec.get();
    rb.world_ = &outer;
    BodyRecord& b = *rec;
    bodies_.push_back(std::move(rec));
    // Colliders already enabled below the body now belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
      ColliderRecord* r = c->record_;
      if (!r || r->owner == &b || OwnerOf(*c) != &b) continue;
      Unplace(*r);
      Attach(*r, b);
    }
    RebuildBody(b);
  }

  void RemoveRigidbody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    if (b->body->isInWorld()) {
      WakeAround(*b->body);  // what rested on it falls
      Remove(*b->body);
    }
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    std::vector<ColliderRecord*> orphans = b->colliders;
    orphans.insert(orphans.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRecord* r : orphans) {
      if (r->object) Remove(*r->object);
      r->object.reset();
      r->owner = nullptr;
    }
    bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [b](auto& p) { return p.get() == b; }));
    // Its colliders become static, or join a body further up; those going away with it wait
    // for their own OnDisable.
    for (ColliderRecord* r : orphans) {
      r->shape.reset();
      if (r->collider->isActiveAndEnabled()) Place(*r);
    }
  }

  void RefreshRigidbody(Rigidbody& rb) {
    if (rb.record_) SettleBody(*rb.record_);
  }

  // --- the step ------------------------------------------------------------------------------

  void Step(float dt) {
    PushScene(dt);
    world_.stepSimulation(dt, 0, dt);
    PullScene();
    DeliverTriggers();
  }

  // --- queries -------------------------------------------------------------------------------

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hitInfo,
               QueryTriggerInteraction triggers) {
    SettleFresh();
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    float length = std::min(maxDistance, kMaxRayLength);
    // The broadphase offers what the ray's bounds cross; each shape is then met exactly.
    RaySweep sweep(ToBt(origin), ToBt(dir), length, layerMask, triggers == QueryTriggerInteraction::Collide);
    // Asked only whether anything is hit (a ground probe, a look ahead), the first hit answers.
    sweep.firstHitAnswers = hitInfo == nullptr;
    // Walkers ask about the ground under them on every step, and mostly stand on the floor the
    // probe before found: that one is met first, as the walk would meet it (its leaf crossed,
    // and every box above a leaf holds the leaf's).
    const bool groundProbe = sweep.firstHitAnswers && dir == Vector3::down();
    if (groundProbe && lastFloor_) {
      const auto* proxy = static_cast<const btDbvtProxy*>(lastFloor_->getBroadphaseHandle());
      if (sweep.Crosses(proxy->leaf->volume)) sweep.process(proxy);
      if (sweep.done()) return true;
    }
    WalkRay(broadphase_.m_sets[0], sweep);
    if (!sweep.done()) WalkRay(broadphase_.m_sets[1], sweep);
    if (!sweep.best) return false;
    if (groundProbe) lastFloor_ = sweep.bestObject;
    if (hitInfo) {
      hitInfo->collider = sweep.best;
      hitInfo->distance = sweep.distance;
      hitInfo->point = origin + dir * hitInfo->distance;
      hitInfo->normal = sweep.normal.normalized();
    }
    return true;
  }

  // Offers the sweep the leaves of one broadphase tree whose bounds the ray crosses before its
  // nearest hit so far, in the order of Bullet's own walk.
  template <typename Sweep>
  void WalkRay(const btDbvt& tree, Sweep& sweep) {
    if (!tree.m_root) return;
    // Each step down adds one node to what waits, so no more than a tree's leaves ever wait.
    const size_t room = static_cast<size_t>(tree.m_leaves) + 1;
    if (rayStack_.size() < room) rayStack_.resize(room);
    const btDbvtNode** waiting = rayStack_.data();
    size_t count = 0;
    waiting[count++] = tree.m_root;
    while (count > 0) {
      const btDbvtNode* node = waiting[--count];
      if (!sweep.Crosses(node->volume)) continue;
      if (node->isinternal()) {
        waiting[count++] = node->childs[0];
        waiting[count++] = node->childs[1];
      } else {
        sweep.process(static_cast<const btBroadphaseProxy*>(node->data));
        if (sweep.done()) return;
      }
    }
  }

  void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
      Log::Error(Str("Physics.IgnoreLayerCollision: layers must be 0 to 31, got ", a, " and ", b));
      return;
    }
    auto set = [ignore](std::uint32_t& row, int bit) { row = ignore ? (row | (1u << bit)) : (row & ~(1u << bit)); };
    set(ignored_[static_cast<size_t>(a)], b);
    set(ignored_[static_cast<size_t>(b)], a);
    if (ignore) {
      // Pairs that touch now part at once.
      struct Drop : btOverlapCallback {
        const Impl& impl;
        explicit Drop(const Impl& i) : impl(i) {}
        bool processOverlap(btBroadphasePair& pair) override {
          return !impl.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
      } drop(*this);
      broadphase_.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &dispatcher_);
    } else {
      // Bodies at rest on the two layers meet again: re-insert them so the broadphase looks.
      auto& objects = world_.getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i) {
        int layer = LayerOf(objects[i]);
        if (layer == a || layer == b) world_.refreshBroadphaseProxy(objects[i]);
      }
    }
    WakeAll();  // what rested on the other layer falls through, what met it again is pushed
  }

  bool GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return false;
    return (ignored_[static_cast<size_t>(a)] >> b) & 1u;
  }

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g) {
    gravity_ = g;
    world_.setGravity(ToBt(g));
    for (auto& b : bodies_) ApplyMotionSettings(*b);
  }

  size_t rigidbodyCount() const { return bodies_.size(); }
  size_t collisionObjectCount() const { return static_cast<size_t>(world_.getNumCollisionObjects()); }
  // Held something once and holds nothing now.
  bool Emptied() const { return nextSerial_ > 1 && bodies_.empty() && colliders_.empty(); }
  // The pools, for the world that replaces this emptied one.
  std::unique_ptr<btDefaultCollisionConfiguration> HandOverPools() { return std::move(config_); }
  // The settings that outlive a fresh start.
  void TakeSettingsOf(const Impl& old) {
    ignored_ = old.ignored_;
    SetGravity(old.gravity_);
  }

  // Pairs worth a closer look: not a body with its own triggers, not on ignored layers; a
  // trigger meets anything when one side has a Rigidbody; solids meet when one side moves.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.body && a.body == b.body) return false;
    if (GetIgnoreLayerCollision(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
  }

 private:
  struct Side {
    BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
  };

  static Side SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kRigidBody) {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      return {b, false, b->dynamic(), b->rigidbody->gameObject()->layer};
    }
    auto* r = static_cast<ColliderRecord*>(o->getUserPointer());
    return {r->owner, r->builtTrigger, false, r->collider->gameObject()->layer};
  }

  static int LayerOf(const btCollisionObject* o) { return SideOf(o).layer; }

  // The collider behind a collision object, with the compound child index Bullet reports.
  static ColliderRecord* RecordAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kStandaloneCollider) return static_cast<ColliderRecord*>(o->getUserPointer());
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders.size()))
      return b->colliders[static_cast<size_t>(childIndex)];
    return b->colliders.size() == 1 ? b->colliders[0] : nullptr;
  }

  static bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kStandaloneCollider && static_cast<ColliderRecord*>(o->getUserPointer())->builtTrigger;
  }

  // The nearest collider along a ray: standalone colliders and each solid collider of a body
  // on its own, skipping triggers unless asked for and layers outside the mask. Only a hit
  // nearer than every one before counts, and none at the ray's very end.
  struct RaySweep : btBroadphaseRayCallback {
    RaySweep(const btVector3& from, const btVector3& dir, btScalar length, int mask, bool triggers)
        : from(from), dir(dir), mask(mask), triggers(triggers), distance(length) {
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
      }
      m_lambda_max = length;
      Bound();
    }
    // The ray up to its nearest hit so far may cross the box. A box the bounds of the ray miss
    // is left at once; the exact ray-box test is only worth its cost on long rays, as every
    // shape offered is met exactly anyway.
    bool Crosses(const btDbvtVolume& box) const {
      constexpr btScalar kShortRay = 1;
      const btVector3& min = box.Mins();
      const btVector3& max = box.Maxs();
      if (min.x() > hi.x() || max.x() < lo.x() || min.y() > hi.y() || max.y() < lo.y() || min.z() > hi.z() ||
          max.z() < lo.z())
        return false;
      if (distance > kShortRay) {
        const btVector3 bounds[2] = {min, max};
        btScalar enter = 0;
        if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0, m_lambda_max)) return false;
      }
      return true;
    }
    bool process(const btBroadphaseProxy* proxy) override {
      if (distance == btScalar(0)) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kStandaloneCollider) {
        auto* r = static_cast<ColliderRecord*>(o->getUserPointer());
        if (triggers || !r->builtTrigger) Try(*o, *o->getCollisionShape(), o->getWorldTransform(), r);
        return true;
      }
      const btCollisionShape* shape = o->getCollisionShape();
      if (!shape->isCompound()) {
        Try(*o, *shape, o->getWorldTransform(), RecordAt(o, -1));
        return true;
      }
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Try(*o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), RecordAt(o, i));
      return true;
    }
    void Try(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, ColliderRecord* r) {
      if (!r || !LayerInMask(r->collider->gameObject()->layer, mask)) return;
      ShapeRayHit hit;
      if (!RaycastShape(shape, pose, from, dir, distance, hit) || !(hit.distance < distance)) return;
      distance = hit.distance;
      m_lambda_max = distance;  // the broadphase need not look past the nearest hit
      Bound();
      best = r->collider;
      bestObject = &o;
      normal = FromBt(hit.normal);
    }
    // The bounds of the ray up to its nearest hit so far.
    void Bound() {
      const btVector3 to = from + dir * distance;
      lo = from;
      hi = from;
      lo.setMin(to);
      hi.setMax(to);
    }
    bool done() const { return firstHitAnswers && best; }
    btVector3 from, dir;
    int mask;
    bool triggers;
    btScalar distance;
    btVector3 lo, hi;
    Collider* best = nullptr;
    const btCollisionObject* bestObject = nullptr;
    Vector3 normal;
    bool firstHitAnswers = false;
  };

  // The nearest enabled Rigidbody on the collider's object or above it.
  static BodyRecord* OwnerOf(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
      if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
    return nullptr;
  }

  void Place(ColliderRecord& r) {
    if (BodyRecord* owner = OwnerOf(*r.collider)) {
      Attach(r, *owner);
      if (r.inCompound()) RebuildBody(*owner);
    } else {
      r.owner = nullptr;
      MakeStandalone(r);
    }
  }

  // Joins a body: solids wait for the body's rebuild, triggers get their own object at once.
  void Attach(ColliderRecord& r, BodyRecord& owner) {
    r.owner = &owner;
    if (r.collider->isTrigger) {
      owner.triggers.push_back(&r);
      MakeStandalone(r);
    } else {
      owner.colliders.push_back(&r);
      r.builtTrigger = false;
    }
  }

  void Unplace(ColliderRecord& r) {
    if (r.object) {
      WakeAround(r);
      Remove(*r.object);
      r.object.reset();
    }
    if (BodyRecord* owner = r.owner) {
      auto drop = [&r](std::vector<ColliderRecord*>& list) {
        auto it = std::find(list.begin(), list.end(), &r);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
      };
      drop(owner->triggers);
      if (drop(owner->colliders)) RebuildBody(*owner);
    }
    r.owner = nullptr;
    r.shape.reset();
  }

  void BuildShape(ColliderRecord& r) {
    Collider& c = *r.collider;
    r.builtShape = c.ScaledShape(c.transform()->lossyScale());
    r.builtOwnShape = c.OwnShape();
    r.builtCenter = c.center;
    r.shape = MakeShape(r.builtShape);
  }

  // `still`: the collider's transforms (and so its scale) are as at the last look.
  bool ShapeChanged(ColliderRecord& r, bool still = false) const {
    const Collider& c = *r.collider;
    if (c.center != r.builtCenter) return true;
    const ColliderShape own = c.OwnShape();
    if (still && own == r.builtOwnShape) return false;
    // Fields that give the same shape at this scale (a scale of 0) are kept as seen.
    r.builtOwnShape = own;
    return !(c.ScaledShape(c.transform()->lossyScale()) == r.builtShape);
  }

  void MakeStandalone(ColliderRecord& r) {
    BuildShape(r);
    r.builtTrigger = r.collider->isTrigger;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.shape.get());
    int flags = 0;
    if (r.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!r.owner) flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setFriction(kFriction);
    obj->setUserPointer(&r);
    obj->setUserIndex(kStandaloneCollider);
    r.pose = WorldPoseOf(*r.collider);
    r.readAt = Transform::ChangeCount();
    obj->setWorldTransform(r.pose.ToBt());
    obj->forceActivationState(r.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.builtLayer = r.collider->gameObject()->layer;
    world_.addCollisionObject(obj.get());
    r.object = std::move(obj);
    WakeAround(r);
  }

  // Pose of a solid collider relative to its body's object (unscaled frame).
  static Pose RelativePose(const ColliderRecord& r, const Transform& bodyTransform, const Pose& bodyPose) {
    const Collider& c = *r.collider;
    if (c.transform() == &bodyTransform) return {Vector3::Scale(c.center, bodyTransform.lossyScale()), Quaternion()};
    Quaternion inv = Quaternion::Inverse(bodyPose.rotation);
    return {inv * (c.worldCenter() - bodyPose.position), (inv * c.worldRotation()).normalized()};
  }

  // Shapes, centre of mass, mass and flags from the components; the body is placed where its
  // transform is, keeping its velocity.
  void RebuildBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) {
      WakeAround(body);  // its shape may be changing under bodies asleep on it
      Remove(body);
    }
    Transform& t = *b.rigidbody->transform();
    Pose objectPose = ObjectPoseOf(t);
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (ColliderRecord* r : b.colliders) {
      BuildShape(*r);
      r->builtTrigger = false;
      r->pose = RelativePose(*r, t, objectPose);
      float v = Volume(r->builtShape);
      totalVolume += v;
      weighted += r->pose.position * v;
    }
    b.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();
    // One unturned collider is the body's shape itself, centred on the body: no compound.
    bool single = b.colliders.size() == 1 && b.colliders[0]->pose.rotation.x == 0.0f &&
                  b.colliders[0]->pose.rotation.y == 0.0f && b.colliders[0]->pose.rotation.z == 0.0f;
    if (single) b.centerOfMass = b.colliders[0]->pose.position;
    if (b.colliders.empty() || single) {
      body.setCollisionShape(single ? b.colliders[0]->shape.get() : &b.empty);
      b.compound.reset();
    } else {
      auto compound = std::make_unique<btCompoundShape>(b.colliders.size() > 8);
      for (ColliderRecord* r : b.colliders)
        compound->addChildShape(btTransform(ToBt(r->pose.rotation), ToBt(r->pose.position - b.centerOfMass)),
                                r->shape.get());
      body.setCollisionShape(compound.get());
      b.compound = std::move(compound);
    }
    ApplyMass(b);
    b.pose = objectPose;
    btTransform placed = b.BodyTransformFor(objectPose);
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    b.builtLayer = b.rigidbody->gameObject()->layer;
    world_.addRigidBody(&body);
    // Still bodies sleep, kinematic ones too, so that a platform at rest lets its riders sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    body.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    ApplyMotionSettings(b);
  }

  void ApplyMass(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    float mass = rb.mass;
    if (!(mass > 0.0f)) {
      if (!(rb.mass == b.builtMass))
        Log::Warning(Str("Rigidbody on \"", rb.gameObject()->name(), "\": mass ", rb.mass, " is not positive; using ",
                         Rigidbody::kMinMass));
      mass = Rigidbody::kMinMass;
    }
    b.builtMass = rb.mass;
    b.builtKinematic = rb.isKinematic;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(flags);
      // A body without colliders turns with a unit inertia tensor; a compound's is that of its
      // bounding box.
      btVector3 inertia(1, 1, 1);
      if (!b.colliders.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
  }

  void ApplyMotionSettings(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    RigidbodyConstraints c = rb.constraints;
    auto free = [c](RigidbodyConstraints axis) { return HasConstraint(c, axis) ? btScalar(0) : btScalar(1); };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    // No gyroscopic torque: bodies keep turning as they were set to, and for the fighters,
    // whose turning is frozen, the work would be wasted on every step.
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (rb.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity_));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    b.builtGravity = rb.useGravity;
    b.builtConstraints = c;
    body.activate();
  }

  // Takes a body or a standalone collider's object out of the world.
  void Remove(btCollisionObject& o) {
    lastFloor_ = nullptr;
    world_.removeCollisionObject(&o);
  }

  void WakeAll() {
    for (auto& b : bodies_) b->body->activate();
  }

  // Before the step: fields, shapes and hand-made moves of the components reach their bodies.
  void PushScene(float dt) {
    fresh_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
      SettleBody(*bodies_[i]);
      PushBodyPose(*bodies_[i], dt);
      bodies_[i]->asleepBefore = !bodies_[i]->body->isActive();
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i]->object) SettleStandalone(*colliders_[i]);
  }

  // Colliders added since the last step, checked again before a query: their fields are
  // usually set right after AddComponent.
  void SettleFresh() {
    std::vector<ColliderRecord*> fresh = std::move(fresh_);
    fresh_.clear();
    for (ColliderRecord* r : fresh) {
      if (r->object)
        SettleStandalone(*r);
      else if (r->inCompound())
        SettleBody(*r->owner);
    }
  }

  void SettleStandalone(ColliderRecord& r) {
    const Collider& c = *r.collider;
    // Most colliders stand still: with their transforms unchanged, only their own fields can
    // have resized them, and there is no pose to read again.
    const bool still = c.transform()->UnchangedSince(r.readAt);
    r.readAt = Transform::ChangeCount();
    if (c.isTrigger != r.builtTrigger || ShapeChanged(r, still)) {
      Unplace(r);
      Place(r);
      return;
    }
    if (RefilterOnLayerChange(*r.object, r.builtLayer, c.gameObject()->layer)) WakeAround(r);
    if (!still) MoveStandalone(r);
  }

  // Pairs are chosen by layer when they form: a new layer makes the broadphase choose again.
  bool RefilterOnLayerChange(btCollisionObject& o, int& built, int now) {
    if (built == now) return false;
    built = now;
    world_.refreshBroadphaseProxy(&o);
    return true;
  }

  // The Rigidbody's fields and its colliders' shapes reach the body.
  void SettleBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = *rb.transform();
    // Colliders that became triggers (or stopped being ones) change places.
    std::vector<ColliderRecord*> moving;
    bool rebuild = !(rb.mass == b.builtMass) || rb.isKinematic != b.builtKinematic;
    Pose objectPose = ObjectPoseOf(t);
    for (ColliderRecord* r : b.colliders) {
      if (r->collider->isTrigger)
        moving.push_back(r);
      else if (!rebuild && (ShapeChanged(*r) || !(RelativePose(*r, t, objectPose) == r->pose)))
        rebuild = true;
    }
    for (ColliderRecord* r : b.triggers)
      if (!r->collider->isTrigger) moving.push_back(r);
    for (ColliderRecord* r : moving) {
      Unplace(*r);
      Place(*r);
    }
    if (rebuild)
      RebuildBody(b);
    else if (b.builtLayer != rb.gameObject()->layer) {
      RefilterOnLayerChange(*b.body, b.builtLayer, rb.gameObject()->layer);
      b.body->activate(true);
      WakeAround(*b.body);
    }
    if (rb.useGravity != b.builtGravity || rb.constraints != b.builtConstraints) ApplyMotionSettings(b);
  }

  void PushBodyPose(BodyRecord& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    Pose objectPose = ObjectPoseOf(*rb.transform());
    btRigidBody& body = *b.body;
    const bool moved = b.movePosition || b.moveRotation || !(objectPose == b.pose);
    if (moved) body.activate(true);
    if (b.movePosition || b.moveRotation) {
      Pose target{b.movePosition.value_or(objectPose.position), b.moveRotation.value_or(objectPose.rotation)};
      target.rotation = target.rotation.normalized();
      btTransform to = b.BodyTransformFor(target);
      body.setWorldTransform(to);
      // A kinematic body keeps where it was, so the step sweeps it and gives it the speed.
      if (b.dynamic()) body.setInterpolationWorldTransform(to);
    } else if (moved) {
      btTransform to = b.BodyTransformFor(objectPose);
      body.setWorldTransform(to);
      body.setInterpolationWorldTransform(to);
      b.pose = objectPose;
    }
    if (!b.dynamic()) {
      // Bullet leaves kinematic bodies awake for ever; one left where it is for as long as a
      // dynamic body takes falls asleep here, and stops waking what rests on it.
      if (body.getActivationState() == ISLAND_SLEEPING) return;
      if (moved)
        b.stillTime = 0;
      else if ((b.stillTime += dt) >= kSleepAfter)
        body.setActivationState(ISLAND_SLEEPING);
      return;
    }
    if (rb.drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
    if (rb.angularDrag > 0.0f)
      body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
  }

  void MoveStandalone(ColliderRecord& r) {
    Pose now = WorldPoseOf(*r.collider);
    if (now == r.pose) return;
    r.pose = now;
    WakeAround(r);  // from where it was
    r.object->setWorldTransform(now.ToBt());
    world_.updateSingleAabb(r.object.get());
    WakeAround(r);  // to where it is
  }

  // Bodies asleep against a static collider that comes, moves, changes or goes would not
  // notice (two sleepers are never compared): those whose bounds reach its bounds wake, to
  // fall, be pushed or enter the trigger.
  void WakeAround(const ColliderRecord& r) {
    if (!r.owner && r.object) WakeAround(*r.object);
  }
  void WakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* solid = o.getBroadphaseHandle();
    if (!solid) return;
    const btVector3 margin(0.1f, 0.1f, 0.1f);
    const btVector3 lo = solid->m_aabbMin - margin, hi = solid->m_aabbMax + margin;
    for (auto& b : bodies_) {
      btRigidBody& body = *b->body;
      const btBroadphaseProxy* p = body.getBroadphaseHandle();
      if (!body.isActive() && p && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, lo, hi)) body.activate();
    }
  }

  // After the step: bodies that moved write their poses to their transforms.
  void PullScene() {
    for (auto& bp : bodies_) {
      BodyRecord& b = *bp;
      bool moved = b.movePosition || b.moveRotation;
      b.movePosition.reset();
      b.moveRotation.reset();
      if (!moved && (!b.dynamic() || (b.asleepBefore && !b.body->isActive()))) continue;
      Transform& t = *b.rigidbody->transform();
      Pose p = b.ObjectPoseOf(b.body->getWorldTransform());
      t.SetPositionAndRotation(p.position, p.rotation);
      b.pose = ObjectPoseOf(t);
      for (ColliderRecord* r : b.triggers) MoveStandalone(*r);
    }
  }

  // --- triggers ------------------------------------------------------------------------------

  struct Overlap {
    ObjectRef<Collider> a, b;
  };

  void ForgetOverlaps(std::uint32_t serial) {
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
      bool involved = (it->first >> 32) == serial || (it->first & 0xffffffffu) == serial;
      it = involved ? overlaps_.erase(it) : std::next(it);
    }
  }

  void DeliverTriggers() {
    std::map<std::uint64_t, Overlap> now;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > 0.0f) continue;
        ColliderRecord* a = RecordAt(o0, pt.m_index0);
        ColliderRecord* b = RecordAt(o1, pt.m_index1);
        if (!a || !b || !(a->builtTrigger || b->builtTrigger)) continue;
        if (a->serial > b->serial) std::swap(a, b);
        now.try_emplace(PairKey(*a, *b), Overlap{a->collider, b->collider});
      }
    }
    // Entries and exits in pair order, so the calls come in the same order on every run.
    std::vector<std::pair<bool, Overlap>> events;
    for (auto& [key, o] : now)
      if (!overlaps_.count(key)) events.push_back({true, o});
    for (auto& [key, o] : overlaps_)
      if (!now.count(key)) events.push_back({false, o});
    overlaps_ = std::move(now);
    for (auto& [enter, o] : events) {
      Notify(o.a, o.b, enter);
      Notify(o.b, o.a, enter);
    }
  }

  // Tells the listeners on `self`'s side that `other` came in (or went out).
  static void Notify(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other, bool enter) {
    if (!self || !other) return;
    std::vector<ObjectRef<GameObject>> targets{self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
      targets.emplace_back(rb->gameObject());
    for (auto& target : targets) {
      if (!target) continue;
      std::vector<ObjectRef<Component>> components;
      for (auto& c : target->components()) components.emplace_back(c.get());
      for (auto& c : components) {
        if (!c || !other || !c->isActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<TriggerListener*>(c.get());
        if (!listener) continue;
        if (enter)
          GuardHook(c.get(), "OnTriggerEnter", [&] { listener->OnTriggerEnter(other.get()); });
        else
          GuardHook(c.get(), "OnTriggerExit", [&] { listener->OnTriggerExit(other.get()); });
      }
    }
  }

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  // Capsules and spheres against boxes, the fighters' and the arena's everyday contact.
  SegmentBoxAlgorithm::CreateFunc boxFirst_{true}, boxSecond_{false};
  btCollisionDispatcher dispatcher_{config_.get()};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  ArenaDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, config_.get()};
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<ColliderRecord*> fresh_;
  std::vector<const btDbvtNode*> rayStack_;  // kept from ray to ray
  // The object the last ground probe stopped on; forgotten when any object leaves the world.
  const btCollisionObject* lastFloor_ = nullptr;
  std::uint32_t nextSerial_ = 1;
  // Bit b of row a: layers a and b pass through each other.
  std::array<std::uint32_t, Physics::kLayerCount> ignored_{};
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::map<std::uint64_t, Overlap> overlaps_;
};

PhysicsWorld::PhysicsWorld(Application&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep() { impl_->Step(TimeState::kFixedDeltaTime); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hitInfo,
                           QueryTriggerInteraction triggers) {
  ++raycasts_;
  return impl_->Raycast(origin, direction, maxDistance, layerMask, hitInfo, triggers);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->IgnoreLayerCollision(a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->GetIgnoreLayerCollision(a, b); }
Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->SetGravity(g); }
size_t PhysicsWorld::rigidbodyCount() const { return impl_->rigidbodyCount(); }
size_t PhysicsWorld::collisionObjectCount() const { return impl_->collisionObjectCount(); }

void PhysicsWorld::StartAfreshWhenEmptied() {
  if (!impl_->Emptied()) return;
  auto fresh = std::make_unique<Impl>(impl_->HandOverPools());
  fresh->TakeSettingsOf(*impl_);
  impl_ = std::move(fresh);
}

void PhysicsWorld::Add(Collider& c) {
  StartAfreshWhenEmptied();
  impl_->AddCollider(*this, c);
}
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::Add(Rigidbody& rb) {
  StartAfreshWhenEmptied();
  impl_->AddRigidbody(*this, rb);
}
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->RemoveRigidbody(rb); }
void PhysicsWorld::Refresh(Rigidbody& rb) { impl_->RefreshRigidbody(rb); }

}  // namespace engine
