// The sound levels of the settings document: a number in its range is taken, as a JSON
// number or as text; one outside is refused as the document arrives, naming the key; one that
// is missing or no number passes (the start falls back on a default and says so).
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"
#include "game/boot/SettingsValidation.h"
#include "game/boot/SoundSetting.h"
#include "tests/support/GameDataTest.h"

namespace {

TEST(SoundSetting, NumbersOutsideTheirRangesAreRefusedNamingTheKey) {
  struct Case {
    const char* sound;
    const char* fault;
  } cases[] = {
      {R"({"BGMVolume": 0.6, "EFVolume": 1.0, "EFXTime": 0.2})", ""},
      {R"({"BGMVolume": "0.5", "EFVolume": "0", "EFXTime": "60"})", ""},
      {R"({"EFVolume": "loud", "EFXTime": [1]})", ""},
      {"{}", ""},
      {"7", ""},
      {R"({"BGMVolume": 1e30})", "SoundSetting.BGMVolume is 1e+30, outside 0 to 1: a volume from 0 to 1"},
      {R"({"BGMVolume": 0.5, "EFVolume": "-0.5"})", "SoundSetting.EFVolume is -0.5, outside 0 to 1"},
      {R"({"EFVolume": "1e39"})", "SoundSetting.EFVolume is inf, outside 0 to 1"},
      {R"({"EFXTime": -1})", "SoundSetting.EFXTime is -1, outside 0 to 60: the fewest seconds between two plays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    engine::Json doc = engine::Json::parse(testing_support::BundledSettingsDocument());
    doc["SoundSetting"] = engine::Json::parse(c.sound);
    const std::string fault = game::SettingsValidation::Game().Validate(doc.dump(), "T.json");
    if (std::string(c.fault).empty())
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.substr(0, std::string("Settings document T.json: ").size() + std::string(c.fault).size()),
                std::string("Settings document T.json: ") + c.fault);
  }
  engine::Json doc = engine::Json::parse(testing_support::BundledSettingsDocument());
  doc.erase("SoundSetting");
  EXPECT_EQ(game::SettingsValidation::Game().Validate(doc.dump(), "T.json"), "") << "the start does without it";
}

}  // namespace
