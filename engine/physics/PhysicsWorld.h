#pragma once
// The physics world of an Application: every enabled Rigidbody and Collider of the live
// objects, stepped once per fixed step (0.02 s), after the FixedUpdate hooks.
//
// One step: bodies take up their components' fields and transforms moved by hand; the world
// advances one step; dynamic bodies write their poses to their transforms; trigger entries and
// exits are delivered. The world holds what the scene holds: a scene change destroys the old
// scene's objects and with them their bodies. Same inputs give the same results: nothing here
// reads a clock or a random source. A world that emptied starts afresh when something joins
// it again, so that a scene's physics does not depend on the scenes before it either (Bullet
// numbers its proxies and orders its pairs by what it has seen).
#include <cstddef>
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/physics/Physics.h"

namespace engine {

class Application;
class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineService {
 public:
  explicit PhysicsWorld(Application& app);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step of the fixed step's length.
  void FixedStep() override;

  // Field changes reach the world at the start of each step; colliders added since the last
  // step are looked at again before a ray, so one set up right after AddComponent is seen
  // as set up.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hitInfo,
               QueryTriggerInteraction triggers);

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // What the world holds now: rigid bodies, and collision objects of every kind (bodies, static
  // colliders, triggers).
  size_t rigidbodyCount() const;
  size_t collisionObjectCount() const;
  // Rays cast since the world was made (for benchmarks and statistics).
  long long raycastCount() const { return raycasts_; }

  class Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  // The Rigidbody's fields reach its body now (before a force that depends on the mass).
  void Refresh(Rigidbody& rb);
  void StartAfreshWhenEmptied();

  std::unique_ptr<Impl> impl_;
  long long raycasts_ = 0;
};

}  // namespace engine
