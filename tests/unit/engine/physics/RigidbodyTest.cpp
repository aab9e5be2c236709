// Forces, gravity, drag and frozen axes of rigid bodies.
#include <cmath>

#include "engine/log/Log.h"
#include "tests/support/PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, EachForceModeChangesTheSpeedByItsRule) {
  struct Case {
    ForceMode mode;
    float push;
    float mass;
    float gainAfterOneStep;
    const char* rule;
  };
  const Case cases[] = {
      {ForceMode::Force, 300, 1, 6, "a force of 300 on 1 kg over 0.02 s gains 6 units/s"},
      {ForceMode::Force, 300, 2, 3, "twice the mass, half the gain"},
      {ForceMode::Acceleration, 300, 2, 6, "acceleration ignores the mass"},
      {ForceMode::Impulse, 3, 1, 3, "an impulse of 3 on 1 kg"},
      {ForceMode::Impulse, 3, 2, 1.5f, "an impulse divides by the mass"},
      {ForceMode::VelocityChange, 3, 2, 3, "a velocity change ignores the mass"},
  };
  float z = 0;
  for (const Case& c : cases) {
    // Each ball is placed 3 further along z, because the earlier ones stay in the world and must
    // not touch it.
    Rigidbody* rb = Ball({0, 5, z += 3}, c.mass);
    rb->AddForce({c.push, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.gainAfterOneStep, 1e-4f) << c.rule;
    // The second step shows that the step uses up the stored force; if it stayed, the first case
    // would read 12 instead of 6.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.gainAfterOneStep, 1e-4f) << c.rule << ": nothing more is added on the next step";
  }
}

TEST_F(RigidbodyTest, ImpulseAndVelocityChangeActAtOnceAForceOnlyInTheStep) {
  Rigidbody* rb = Ball({0, 5, 0});
  // The force is stored until the step, while the impulse below changes the velocity in the call
  // itself and leaves the stored force alone. The step then adds 300 × 0.02 = 6 to the 2 already
  // there, giving 8.
  rb->AddForce({300, 0, 0}, ForceMode::Force);
  EXPECT_EQ(rb->velocity().x, 0.0f);
  rb->AddForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-6f);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 8.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravity) {
  Rigidbody* rb = Ball({0, 5, 0}, 1, true);
  rb->isKinematic = true;
  Steps(1);
  rb->AddForce({300, 0, 0});
  // One push of each kind is tried, the stored force above and this immediate change, with gravity
  // switched on too. The position is compared exactly, as nothing may move the body even slightly.
  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_EQ(rb->transform()->position(), Vector3(0, 5, 0));
}

TEST_F(RigidbodyTest, GravityPullsDownAtNineEightyOneUnlessSwitchedOff) {
  Rigidbody* falling = Ball({0, 50, 0}, 3, true, "Falling");
  Rigidbody* floating = Ball({5, 50, 0}, 3, false, "Floating");
  Steps(50);
  // Fifty steps of 0.02 s make one second. The velocity is updated before the position, so the
  // fall is about 5.003 rather than the 4.905 of the continuous formula.
  EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f) << "one second of fall, whatever the mass";
  // Semi-implicit steps: the fall is g × dt² × (1 + 2 + ... + 50).
  EXPECT_NEAR(falling->transform()->position().y, 50.0f - 9.81f * kStep * kStep * 1275.0f, 1e-3f);
  EXPECT_EQ(floating->velocity(), Vector3::zero());
  EXPECT_EQ(floating->transform()->position(), Vector3(5, 50, 0));

  // With gravity off and no drag, nothing is left to change the speed, so the body coasts on at
  // exactly the velocity it had.
  falling->useGravity = false;
  Vector3 before = falling->velocity();
  Steps(5);
  EXPECT_EQ(falling->velocity(), before) << "switching gravity off takes effect on the next step";

  // Gravity belongs to the whole world and applies to bodies that already exist. The floating ball
  // is still at rest, so one step gives it -20 × 0.02 = -0.4.
  Physics::SetGravity({0, -20, 0});
  floating->useGravity = true;
  Steps(1);
  EXPECT_NEAR(floating->velocity().y, -0.4f, 1e-5f);
}

TEST_F(RigidbodyTest, DragDampsTheSpeedByOneOverOnePlusDragTimesTheStep) {
  Rigidbody* rb = Ball({0, 5, 0});
  rb->drag = 2.0f;
  rb->angularDrag = 0.5f;
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 4, 0});
  Steps(25);
  // Each step divides the speed by 1.04, which leaves about 3.75 of 10 after 25 steps. The spin is
  // divided by 1.01 and keeps about 3.12 of 4.
  EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.0f + 2.0f * kStep, 25.0f), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 4.0f / std::pow(1.0f + 0.5f * kStep, 25.0f), 1e-4f);

  // Damping comes before the step's forces: a push from rest gains its full amount.
  Rigidbody* pushed = Ball({5, 5, 0});
  pushed->drag = 2.0f;
  pushed->AddForce({300, 0, 0});
  Steps(1);
  // Damping after the force would give 6 / 1.04, about 5.77, well outside the tolerance.
  EXPECT_NEAR(pushed->velocity().x, 6.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenRotationStaysFrozenUnderOffCentrePushes) {
  Floor();
  Rigidbody* frozen = Fighter({-2, 0, 0}, "Frozen");
  frozen->constraints = RigidbodyConstraints::FreezeRotation;
  Rigidbody* free = Fighter({2, 0, 0}, "Free");
  Steps(5);
  for (int i = 0; i < 10; ++i) {
    for (Rigidbody* rb : {frozen, free}) {
      // The point is near the top of the capsule, far from its middle, so the push also turns a
      // body that is free to turn. It is taken again in each round because both bodies move.
      Vector3 top = rb->transform()->position() + Vector3(0, 1.9f, 0);
      rb->AddForceAtPosition({60, 0, 20}, top);
      rb->AddTorque({0, 30, 0});
    }
    Steps(1);
  }
  EXPECT_LT(AngleFromIdentity(frozen->transform()->rotation()), 0.01f);
  EXPECT_EQ(frozen->angularVelocity(), Vector3::zero());
  EXPECT_GT(frozen->transform()->position().x, -1.9f) << "the push still moves the frozen body";
  // The free body is the control: without it, pushes too weak to turn anything would also pass the
  // checks on the frozen one.
  EXPECT_GT(AngleFromIdentity(free->transform()->rotation()), 10.0f) << "the same pushes topple a free body";
}

TEST_F(RigidbodyTest, FreezingOneAxisLeavesTheOthersFree) {
  Rigidbody* rb = Ball({0, 5, 0});
  // Without angular drag the angle is simply speed times time, which the last check relies on.
  rb->angularDrag = 0;
  rb->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezePositionX;
  Steps(1);
  // As a velocity change, the torque sets radians per second directly, whatever the body's
  // inertia.
  rb->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
  rb->AddTorque({2, 0, 0}, ForceMode::VelocityChange);
  rb->AddForce({5, 0, 3}, ForceMode::VelocityChange);
  // Read before any step: the frozen parts, 50 about y and 5 along x, are dropped as the push is
  // applied, not later in the simulation.
  EXPECT_EQ(rb->angularVelocity(), Vector3(2, 0, 0));
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 3));
  Steps(10);
  EXPECT_EQ(rb->transform()->position().x, 0.0f);
  EXPECT_NEAR(rb->transform()->position().z, 0.6f, 1e-4f);
  // 2 rad/s for 0.2 s is 0.4 rad, about 22.9 degrees.
  EXPECT_NEAR(rb->transform()->rotation().eulerAngles().x, 2.0f * 10 * kStep * Mathf::Rad2Deg, 0.05f);
}

TEST_F(RigidbodyTest, ANonPositiveMassIsNamedAndReplaced) {
  // The capture starts before the ball exists, so the warning is caught whether it comes at
  // creation or in the step.
  LogCapture log;
  Rigidbody* rb = Ball({0, 5, 0}, 0.0f, false, "Crate_3");
  Steps(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Rigidbody on \"Crate_3\": mass 0 is not positive"));
  // A velocity change does not depend on the mass, so the result holds whatever value replaces the
  // zero.
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "the body still moves";
}

}  // namespace
}  // namespace physics_test
