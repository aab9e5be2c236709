#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/json/Json.h"
#include "game/combat/fighter/StrikeString.h"

using game::Combat_ColCheckType;
using game::StrikeString;

namespace {

TEST(StrikeString, ReadsTheShapeAndWidensWhatIsGiven) {
  struct Case {
    const char* text;
    bool strikes;
    Combat_ColCheckType type;
    float distance, angle;
    bool isHit;
  } cases[] = {
      {"HitType=Sector;Distance=3;Angle=60;IsHit=1", true, Combat_ColCheckType::Sector, 5, 65, true},
      {"HitType=Circle;Distance=2.5", true, Combat_ColCheckType::Circle, 4.5f, 0, false},
      {"Distance=1;HitType=Circle;Angle=-10;IsHit=2", true, Combat_ColCheckType::Circle, 3, -5, false},
      {" HitType = Sector ; Distance = .5 ; ", true, Combat_ColCheckType::Sector, 2.5f, 0, false},
      {"HitType=Circle;Distance=1;Distance=4", true, Combat_ColCheckType::Circle, 6, 0, false},
      {"HitType=Circle;Power=9;IsHit=1", true, Combat_ColCheckType::Circle, 0, 0, true},
      {"HitType=Cone;Distance=3", false, Combat_ColCheckType::Circle, 5, 0, false},
      {"Distance=3", false, Combat_ColCheckType::Circle, 5, 0, false},
      {"", false, Combat_ColCheckType::Circle, 0, 0, false},
  };
  for (const Case& c : cases) {
    const StrikeString s = StrikeString::Parse(c.text, 2, 5);
    EXPECT_TRUE(s.error.empty()) << c.text << ": " << s.error;
    EXPECT_EQ(s.strikes, c.strikes) << c.text;
    if (c.strikes) {
      EXPECT_EQ(s.type, c.type) << c.text;
    }
    EXPECT_FLOAT_EQ(s.distance, c.distance) << c.text;
    EXPECT_FLOAT_EQ(s.angle, c.angle) << c.text;
    EXPECT_EQ(s.isHit, c.isHit) << c.text;
  }
}

TEST(StrikeString, ABrokenPairOrNumberSpoilsTheStrike) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"HitType=Circle;Distance3", "the pair \"Distance3\" has no \"=\""},
      {"HitType=Circle;Distance=abc", "Distance \"abc\" is not a decimal number"},
      {"HitType=Sector;Angle=1e3", "Angle \"1e3\" is not a decimal number"},
      {"HitType=Sector;Angle=0x10", "Angle \"0x10\" is not a decimal number"},
      {"HitType=Circle;Distance=", "Distance \"\" is not a decimal number"},
      {"HitType=Circle;Distance=2;IsHit=yes", "IsHit \"yes\" is not a whole number"},
      {"HitType=Circle;Distance=inf", "Distance \"inf\" is not a decimal number"},
      {"HitType", "the pair \"HitType\" has no \"=\""},
  };
  for (const Case& c : cases) {
    const StrikeString s = StrikeString::Parse(c.text, 2, 5);
    EXPECT_FALSE(s.strikes) << c.text;
    EXPECT_EQ(s.error, c.error) << c.text;
  }
}

// A state reaches as far as its farthest readable strike of the event asked for.
TEST(StrikeString, AStateReachesAsFarAsItsFarthestStrike) {
  auto strike = [](float time, const char* fn, const char* text) {
    return engine::Json{{"time", time}, {"functionName", fn}, {"string", text}};
  };
  const engine::Json events = engine::Json::array({
      strike(0.2f, "OnAniSkillTriEvent", "HitType=Circle;Distance=1.2"),
      strike(0.4f, "OnAniSkillTriEvent", "HitType=Sector;Distance=3.5;Angle=20"),
      strike(0.5f, "OnAniSkillTriEvent", "HitType=Circle;Distance=abc"),
      strike(0.6f, "OnAniSkillTriEvent", "Distance=9"),
      strike(0.7f, "OnAniAttackTriEvent", "HitType=Circle;Distance=7"),
  });
  const auto controller = engine::AnimatorController::FromJson(
      {{"defaultState", "Skill1"},
       {"states", engine::Json::array({{{"name", "Skill1"}, {"clip", {{"length", 1}, {"events", events}}}},
                                       {{"name", "idle"}, {"clip", {{"length", 1}}}}})}},
      "test");
  EXPECT_FLOAT_EQ(StrikeString::ReachOfState(*controller, "Skill1", "OnAniSkillTriEvent", 2), 5.5f);
  EXPECT_FLOAT_EQ(StrikeString::ReachOfState(*controller, "Skill1", "OnAniAttackTriEvent", 2), 9);
  EXPECT_EQ(StrikeString::ReachOfState(*controller, "idle", "OnAniSkillTriEvent", 2), 0);
  EXPECT_EQ(StrikeString::ReachOfState(*controller, "Skill9", "OnAniSkillTriEvent", 2), 0);
}

}  // namespace
