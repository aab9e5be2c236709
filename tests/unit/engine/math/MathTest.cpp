/*
 * Pins down the conventions and edge cases of the math types that other code builds on. The
 * rotation tests fix the axis directions, the sign of pitch and the order in which Euler angles
 * apply, mostly by turning a known unit vector and checking where it lands. The vector and scalar
 * tests cover degenerate input, clamping and angle wrapping, and the integer tests cover
 * saturation. Expected values are worked out by hand, with a tolerance where trigonometry or a
 * square root is involved and exact equality where the result must be a precise constant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerConvention, YawOfNinetyTurnsForwardIntoRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // Checking a second axis settles the handedness: seen from above, a positive yaw turns
  // clockwise.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3::back());
}

TEST(EulerConvention, PositivePitchLooksDown) {
  Vector3 f = Quaternion::Euler(30, 0, 0) * Vector3::forward();
  EXPECT_NEAR(f.y, -0.5f, 1e-5f);
  EXPECT_NEAR(f.z, 0.8660254f, 1e-5f);
}

TEST(EulerConvention, CameraBehindATargetAlongItsView) {
  // A camera pitched 30 degrees, 6.5 units back along its view from the point it looks at.
  Vector3 target(2, 1, -4);
  Quaternion view = Quaternion::Euler(30, 0, 0);
  Vector3 camera = target - (view * Vector3::forward()) * 6.5f;
  EXPECT_NEAR(camera.y - target.y, 3.25f, 1e-4f);
  // The distance back is 6.5 * cos 30 = 5.629, and the wider tolerance allows for the expected
  // value being rounded to two decimals.
  EXPECT_NEAR(target.z - camera.z, 5.63f, 5e-3f);
  EXPECT_NEAR(camera.x, target.x, 1e-5f);
}

TEST(EulerConvention, AppliesZThenXThenY) {
  // Roll first: a roll of 90 puts right onto up; then yaw 90 leaves up alone.
  Quaternion q = Quaternion::Euler(0, 90, 90);
  // With yaw applied first, right would become back, and the roll about Z would leave it there, so
  // this result tells the two orders apart.
  ExpectNear(q * Vector3::right(), Vector3::up());
  // Pitch before yaw: forward pitched down then turned right.
  Vector3 f = Quaternion::Euler(30, 90, 0) * Vector3::forward();
  // Pitch gives (0, -0.5, 0.866) and the yaw swings the Z part onto X. In the opposite order
  // forward would become right, which a pitch about X cannot move, giving (1, 0, 0).
  ExpectNear(f, Vector3(0.8660254f, -0.5f, 0));
}

TEST(EulerConvention, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {10, 200, 30}, {350, 45, 5}, {60, 300, 170}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    // The rotations are compared, not the angles, because different angle triples can describe the
    // same rotation.
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e;
  }
  ExpectNear(Quaternion::Euler(10, 200, 30).eulerAngles(), Vector3(10, 200, 30), 1e-2f);
}

TEST(LookRotation, LooksAlongTheDirectionWithUpKept) {
  Vector3 dir = Vector3(1, 0, 1).normalized();
  Quaternion q = Quaternion::LookRotation(dir);
  ExpectNear(q * Vector3::forward(), dir);
  ExpectNear(q * Vector3::up(), Vector3::up());
  EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
  // Straight down still gives a valid rotation that looks down.
  ExpectNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down());
  // A zero direction is the identity, not NaN.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(VectorMath, NormalisingATinyVectorGivesZero) {
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
  // The cutoff has to lie above 1e-6, as a vector of that length already counts as having no
  // direction.
  EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
  ExpectNear(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
}

TEST(VectorMath, AngleBetweenVectorsInDegrees) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-3f);
  // A zero vector has no direction to measure, so the answer is defined as 0 instead of the NaN
  // that dividing by its length would give.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::forward()), 0.0f);
  EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2::right()), 90.0f, 1e-4f);
}

TEST(VectorMath, LerpsAndClampsStayInRange) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one());
  // The plain difference is -340, and the short way round is +20; swapping the arguments flips the
  // sign.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-4f);
  // Truncation goes toward zero, where rounding down would give -3.
  EXPECT_EQ(Mathf::TruncToInt(-2.7f), -2);
  EXPECT_EQ(Mathf::TruncToInt(2.7f), 2);
}

TEST(WholeNumberArithmetic, StopsAtTheEndsOfAnIntInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Trunc {
    float in;
    int out;
  };
  // Floats just below 2147483648 are 128 apart, so 2147483520 is the largest one that fits an int.
  // The next is already one past the maximum and must saturate, while -2147483648 is exactly the
  // minimum and fits. NaN has no nearer end and becomes 0.
  for (Trunc c :
       {Trunc{2147483520.0f, 2147483520}, Trunc{2147483648.0f, kMax}, Trunc{1e30f, kMax}, Trunc{-2147483648.0f, kMin},
        Trunc{-1e30f, kMin}, Trunc{INFINITY, kMax}, Trunc{-INFINITY, kMin}, Trunc{NAN, 0}})
    EXPECT_EQ(Mathf::TruncToInt(c.in), c.out) << c.in;
  EXPECT_EQ(Mathf::AddClamped(kMax, 1), kMax);
  EXPECT_EQ(Mathf::AddClamped(kMin, -1), kMin);
  EXPECT_EQ(Mathf::AddClamped(5, -7), -2);
  EXPECT_EQ(Mathf::SubtractClamped(kMin + 10, kMax), kMin);
  // Negating the minimum gives 2147483648, one more than an int can hold, so subtracting by adding
  // the negated value would overflow here.
  EXPECT_EQ(Mathf::SubtractClamped(0, kMin), kMax);
  EXPECT_EQ(Mathf::SubtractClamped(10, 3), 7);
}

TEST(Matrix, InverseUndoesTRS) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p(4, -5, 6);
  // The point goes out through the matrix and back through its inverse, so translation, rotation
  // and scale must all be undone, and in the reverse order.
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

}  // namespace
