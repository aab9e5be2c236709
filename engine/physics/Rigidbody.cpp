/*
 * Reads come straight from the Bullet body behind record_, and fall back to zero or to the
 * transform while there is no record. Velocity, force and torque writes go through Settled()
 * first, and without a record they do nothing. MovePosition and MoveRotation only leave a target
 * in the record. OnEnable joins the body to the physics world, and OnDisable and OnDestroy take it
 * out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletBodies.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Scales each axis by its factor: (2, 5, 3) with factor (1, 0, 1) gives (2, 0, 3). Bullet's
// velocity setters don't apply the factors themselves, so a locked axis would otherwise pick up
// speed.
btVector3 Masked(Vector3 v, const btVector3& factor) { return ToBt(v) * factor; }

}  // namespace

BodyRecord* Rigidbody::Settled() {
  if (!record_) return nullptr;
  // Fields such as mass may have changed since the last step, so they must reach the body before
  // the caller reads its inverse mass or factors.
  world_->Refresh(*this);
  // Whatever the game does to a body wakes it, as a push would.
  record_->body->activate();
  return record_;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  int c = static_cast<int>(constraints);
  int rot = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  // Only the rotation bits change; position constraints stay as they were.
  constraints = static_cast<RigidbodyConstraints>(freeze ? (c | rot) : (c & ~rot));
}

Vector3 Rigidbody::velocity() const { return record_ ? FromBt(record_->body->getLinearVelocity()) : Vector3::zero(); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (BodyRecord* r = Settled()) r->body->setLinearVelocity(Masked(v, r->body->getLinearFactor()));
}

Vector3 Rigidbody::angularVelocity() const {
  return record_ ? FromBt(record_->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (BodyRecord* r = Settled()) r->body->setAngularVelocity(Masked(w, r->body->getAngularFactor()));
}

Vector3 Rigidbody::position() const {
  // Bullet keeps the pose of the centre of mass, so the record converts it back to the object's
  // own pose.
  return record_ ? record_->ObjectPoseOf(record_->body->getWorldTransform()).position : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  return record_ ? record_->ObjectPoseOf(record_->body->getWorldTransform()).rotation : transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return record_ ? FromBt(record_->body->getCenterOfMassPosition()) : transform()->position();
}

bool Rigidbody::IsSleeping() const { return record_ && !record_->body->isActive(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  BodyRecord* settled = Settled();
  if (!settled || !settled->dynamic()) return;
  btRigidBody& body = *settled->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass: at inverse mass 0.5, an acceleration
      // of 3 becomes a force of 6. The dynamic() test comes first because a zero inverse mass
      // can't be divided by.
      body.applyCentralForce(ToBt(force) / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + Masked(force, body.getLinearFactor()));
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  BodyRecord* settled = Settled();
  if (!settled || !settled->dynamic()) return;
  btRigidBody& body = *settled->body;
  // Bullet takes the point relative to the centre of mass, in world axes.
  btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f /= body.getInvMass();
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    body.applyForce(f, arm);
  else
    body.applyImpulse(f, arm);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  BodyRecord* settled = Settled();
  if (!settled || !settled->dynamic()) return;
  btRigidBody& body = *settled->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse inertia tensor gives the world inertia, which turns an angular
      // acceleration into the torque that produces it.
      body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + Masked(torque, body.getAngularFactor()));
      break;
  }
}

void Rigidbody::MovePosition(Vector3 p) {
  if (record_) record_->movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion r) {
  if (record_) record_->moveRotation = r;
}

void Rigidbody::OnEnable() { Application::Current().GetOrAddService<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Remove(*this);
}

ARENA_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
