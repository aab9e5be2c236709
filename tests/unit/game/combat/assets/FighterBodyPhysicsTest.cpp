// How the fighter's body answers the fight's forces on the arena's floor: the knock-back
// pushes and the jump of the combat settings (light 300, heavy 450, death 600, jump 1000),
// each added as a force for one physics step, as the movement component adds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/fighter/StrikeString.h"
#include "tests/unit/game/combat/assets/ArtAssetTest.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

class FighterBodyPhysics : public art_test::ArtAssetTest {
 protected:
  FighterBodyPhysics() {
    Spawn("Prefabs/Arena/Arena");
    fighter = Spawn(Body(0));
    rb = fighter->GetComponent<Rigidbody>();
    Place({0, 0, 0});
  }

  // Standing still at `at`, settled on the floor.
  void Place(Vector3 at) {
    fighter->transform()->SetPosition(at);
    fighter->transform()->SetRotation(Quaternion::identity());
    rb->SetVelocity(Vector3::zero());
    Steps(25);
    rb->SetVelocity(Vector3::zero());
    Steps(1);
  }
  Vector3 Position() const { return fighter->transform()->position(); }
  // The movement component's ground test: three short rays down from just above the feet.
  bool Grounded() const {
    const Vector3 p = Position();
    for (Vector3 from : {Vector3(p.x, p.y + 0.05f, p.z), Vector3(p.x + 0.25f, p.y + 0.05f, p.z + 0.25f),
                         Vector3(p.x - 0.25f, p.y + 0.05f, p.z - 0.25f)})
      if (Physics::Raycast(from, Vector3::down(), 0.1f)) return true;
    return false;
  }
  // Pushes along +x with a one-step force and returns how far the fighter slides.
  float Slide(float force) {
    Place({0, 0, 0});
    rb->AddForce(Vector3(force, 0, 0), ForceMode::Force);
    Steps(150);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f) << "still sliding after 3 s";
    return Position().x;
  }
  static void Report(const std::string& what, float value) {
    std::cout << "[ figures  ] " << what << ": " << value << "\n";
    ::testing::Test::RecordProperty(what, std::to_string(value));
  }

  GameObject* fighter = nullptr;
  Rigidbody* rb = nullptr;
};

TEST_F(FighterBodyPhysics, RestsOnTheFloorWhereTheGroundRaysFindIt) {
  EXPECT_NEAR(Position().y, 0.0f, 0.02f);
  EXPECT_TRUE(Grounded());
}

// A hop about a body's height, down again in well under two seconds.
TEST_F(FighterBodyPhysics, JumpsAboutItsOwnHeight) {
  rb->AddForce(Vector3(0, 1000, 0), ForceMode::Force);
  float peak = 0;
  int steps = 0;
  do {
    Steps(1);
    ++steps;
    peak = std::max(peak, Position().y);
  } while ((Position().y > 0.02f || steps < 5) && steps < 500);
  Report("jump height", peak);
  Report("jump air time", steps * kStep);
  EXPECT_GT(peak, 1.8f);
  EXPECT_LT(peak, 3.2f);
  EXPECT_GT(steps * kStep, 1.0f);
  EXPECT_LT(steps * kStep, 1.7f);
  Steps(5);
  EXPECT_TRUE(Grounded());
}

// A light hit nudges, a heavy one throws back, a death push sends the body well away.
TEST_F(FighterBodyPhysics, PushesGrowFromLightToHeavyToDeath) {
  const float light = Slide(300), heavy = Slide(450), death = Slide(600);
  Report("light push distance", light);
  Report("heavy push distance", heavy);
  Report("death push distance", death);
  EXPECT_GT(light, 0.25f);
  EXPECT_GT(heavy, light * 1.6f);
  EXPECT_GT(death, heavy * 1.4f);
  EXPECT_LT(death, 2.5f) << "a dying fighter still falls near the one who felled it";
}

// The clips' timing fits the body: the leaping skill's slam strikes as the fighter lands, and
// the dashing skill's cut comes once it has crossed the ground between it and its target.
TEST_F(FighterBodyPhysics, LeapAndDashArriveWhenTheirStrikesFall) {
  auto controller = Resources::Load<AnimatorController>("Animations/Combat/Fighter");
  auto timing = [&](const std::string& state, int& forward, float& up, float& untilStrike) {
    const AnimatorState& s = controller->states()[static_cast<size_t>(controller->FindState(state))];
    float move = -1, strike = -1;
    for (const AnimationEvent& e : s.clip.events) {
      if (e.functionName == "OnAniSkillMoveEvent" && move < 0) {
        move = e.time;
        forward = e.args.intParameter;
        up = e.args.floatParameter;
      }
      if (e.functionName == "OnAniSkillTriEvent" && move >= 0 && strike < 0) strike = e.time;
    }
    untilStrike = (strike - move) * s.clip.length / s.speed;
  };
  int forward = 0;
  float up = 0, untilStrike = 0;
  timing("Skill4", forward, up, untilStrike);
  rb->AddForce(Vector3(0, up, static_cast<float>(forward)), ForceMode::Force);
  int steps = 0;
  float peak = 0;
  do {
    Steps(1);
    ++steps;
    peak = std::max(peak, Position().y);
  } while ((Position().y > 0.02f || steps < 5) && steps < 500);
  Report("leap height", peak);
  Report("leap length", Position().z);
  Report("leap landing minus slam", steps * kStep - untilStrike);
  EXPECT_NEAR(steps * kStep, untilStrike, 0.12f);

  Place({0, 0, 0});
  timing("Skill2", forward, up, untilStrike);
  rb->AddForce(Vector3(0, 0, static_cast<float>(forward)), ForceMode::Force);
  Steps(static_cast<int>(std::lround(untilStrike / kStep)));
  Report("dash length at the cut", Position().z);
  EXPECT_GT(Position().z, 3.0f);
}

// However hard a fighter is flung, the arena's edges keep it in.
TEST_F(FighterBodyPhysics, TheArenaEdgesHoldAFlungFighter) {
  for (int k = 0; k < 8; ++k) {
    const float a = k * Mathf::PI / 4;
    const Vector3 dir(std::sin(a), 0, std::cos(a));
    Place({0, 0, dir.z > 0 ? 90.0f : 0.0f});
    rb->SetVelocity(dir * 40.0f + Vector3(0, 9, 0));
    Steps(200);
    const Vector3 p = Position();
    EXPECT_GE(p.x, -24.0f) << k;
    EXPECT_LE(p.x, 24.0f) << k;
    EXPECT_GE(p.z, -16.0f) << k;
    EXPECT_LE(p.z, 104.0f) << k;
    EXPECT_GT(p.y, -0.1f) << k << ": through the floor";
  }
}

}  // namespace
