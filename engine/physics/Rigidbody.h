#pragma once
// A body moved by the physics step: fighters, soldiers, bullets and anything that is pushed.
//
// Its colliders are those on its object and below it (down to the next Rigidbody); its centre
// of mass is their volume-weighted centre. The fields may be changed at any time; the physics
// world takes them up at the start of each fixed step (and before a force or velocity is set,
// which depend on mass and constraints). Contacts have a friction of 0.6 and no bounce.
// After every step the body's pose is written to its transform; a transform moved by hand
// (walking, teleporting, re-parenting) moves the body at the start of the next step, keeping its
// velocity.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

// How AddForce reads its vector.
enum class ForceMode {
  // A force applied over one fixed step: the speed gained is force / mass × step.
  Force = 0,
  // As Force, without the mass: the speed gained is acceleration × step.
  Acceleration = 5,
  // Changes the velocity at once by impulse / mass.
  Impulse = 1,
  // Changes the velocity at once by the vector, whatever the mass.
  VelocityChange = 2,
};

// Axes a body may not move along or turn about, in world axes; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

class Rigidbody : public Component {
 public:
  // Kilograms; values at or below zero are taken as kMinMass (with a warning).
  float mass = 1.0f;
  static constexpr float kMinMass = 1e-7f;
  // Linear and angular damping: every step the velocity is first multiplied by
  // 1 / (1 + drag × step), then the step's forces and gravity are added.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by its transform or MovePosition; pushes dynamic bodies, is pushed by nothing.
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  bool freezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // Units per second. Reads zero while the body is not in the world (inactive object).
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  // Radians per second, around world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);

  // The pose of the object as the body holds it (equal to the transform after a step).
  Vector3 position() const;
  Quaternion rotation() const;
  // Centre of mass in world space (the volume-weighted centre of the colliders).
  Vector3 worldCenterOfMass() const;
  // A dynamic body that has been all but still for two seconds sleeps: the step passes it by
  // until a body hits it, the game moves or pushes it, or what it rests on moves or goes.
  bool IsSleeping() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Pushes at a world point: off the centre of mass this also turns the body.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // Moves the body to the pose during the next step (a kinematic body sweeps there and pushes
  // what is in the way; a dynamic one is placed there).
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  // The body after the fields have reached it; null while not in the world.
  physics_detail::BodyRecord* Settled();
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
