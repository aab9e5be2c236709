#pragma once
// Trigger contacts, heard by components of the objects on either side.
//
//   struct Pickup : Component, TriggerListener {
//     void OnTriggerEnter(Collider* other) override { ... }
//   };
//
// After each physics step, for every pair of colliders that began to overlap during it (one of
// them a trigger, and at least one of them on a Rigidbody, kinematic ones included), the active
// and enabled listeners on each collider's object (and on the object of its Rigidbody, when that
// is another one) hear OnTriggerEnter with the collider of the other side. An object that stays
// inside is not reported again; leaving and coming back is a new entry. OnTriggerExit follows
// when the pair stops overlapping; a collider that is disabled or destroyed leaves silently.
namespace engine {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
};

}  // namespace engine
