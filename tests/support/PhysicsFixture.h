#pragma once
// A headless app whose frames are exactly one fixed step long, and builders for the bodies the
// physics tests share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestApp.h"

namespace physics_test {

using namespace engine;

inline constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : app_({}, 1, kStep) {}

  Application& app() { return app_.app(); }
  PhysicsWorld& world() { return app().GetOrAddService<PhysicsWorld>(); }
  // One frame = one fixed step.
  void Steps(int n) { app().StepFrames(n); }

  // A static box whose top face is at `topY`, `width` wide in X and Z, centred on (x, z).
  BoxCollider* Floor(float topY = 0.0f, float width = 10.0f, float x = 0.0f, float z = 0.0f) {
    GameObject* go = GameObject::Create("Floor");
    go->transform()->SetPosition({x, topY - 0.5f, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {width, 1.0f, width};
    return box;
  }

  // A sphere body in the air, by default without gravity so that only what a test does moves it.
  Rigidbody* Ball(Vector3 at, float mass = 1.0f, bool gravity = false, const std::string& name = "Ball") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
  }

  // A fighter-like body: pivot at the feet, a 2-unit capsule above it.
  Rigidbody* Fighter(Vector3 feet, const std::string& name = "Fighter") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(feet);
    auto* rb = go->AddComponent<Rigidbody>();
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    return rb;
  }

 private:
  testing_support::TestApp app_;
};

// Degrees turned away from the identity, exact for small angles too.
inline float AngleFromIdentity(Quaternion q) {
  float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  return 2.0f * std::asin(std::fmin(s, 1.0f)) * Mathf::Rad2Deg;
}

}  // namespace physics_test
