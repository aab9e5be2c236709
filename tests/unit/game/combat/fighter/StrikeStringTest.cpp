#include <gtest/gtest.h>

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

}  // namespace
