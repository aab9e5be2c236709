#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/SettingsValidation.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/data/SettingsError.h"
#include "tests/support/CombatTest.h"

using game::Combat_Setting;
using game::Combat_SettingData;
using testing_support::CombatTest;

namespace {

std::string WithCombat(const engine::Json& combat) {
  engine::Json doc = engine::Json::parse(testing_support::BundledSettingsDocument());
  doc["Combat_Setting"] = combat;
  return doc.dump();
}

engine::Json Reference() { return engine::ToJson(Combat_SettingData::EditorReference()); }

TEST_F(CombatTest, TheBundledDocumentIsTheReferenceTable) {
  // Read beside "GameSetting" and "SoundSetting" without complaint.
  EXPECT_EQ(Combat_Setting::Setting(), Combat_SettingData::EditorReference());
  EXPECT_EQ(&Combat_Setting::Setting(), &Combat_Setting::Setting()) << "one table, kept";
  // Read once: a later document is not looked at.
  cos_->SetTrapSettingJsonStr("not json");
  EXPECT_EQ(Combat_Setting::Setting().MoveSetting.MoveSpeed, 8);
}

TEST_F(CombatTest, OmittedCameraMembersKeepTheirFreshValues) {
  ChangeCombatSettings([](engine::Json& c) {
    c["CameraSetting"].erase("Seting_RotateY");
    c["CameraSetting"].erase("Setting_TargetPosOffSet");
  });
  const game::Combat_SettingDataCamera& cam = Combat_Setting::Setting().CameraSetting;
  EXPECT_EQ(cam.Seting_RotateY, 10);
  EXPECT_EQ(cam.Setting_TargetPosOffSet, engine::Vector3(0, 0, 0));
  EXPECT_EQ(cam.Setting_Distance, 6.5f);
}

TEST(CombatSettingCheck, ShortArraysAndNumbersOutsideTheirRangesAreRefusedNamingTheMember) {
  struct Case {
    const char* what;
    std::function<void(engine::Json&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"a pair of one", [](engine::Json& c) { c["AISetting"]["AttackDistance"] = {3}; },
       "Combat_Setting.AISetting.AttackDistance holds 1 value where a [min, max] pair needs 2"},
      {"an empty pair", [](engine::Json& c) { c["AISetting"]["BehaviorStayTime"] = engine::Json::array(); },
       "Combat_Setting.AISetting.BehaviorStayTime holds 0 values"},
      {"a row per division", [](engine::Json& c) { c["AISetting"]["LevelRandCount"].erase(4); },
       "Combat_Setting.AISetting.LevelRandCount holds 4 rows where the 5 divisions need one each"},
      {"weights summing to 0",
       [](engine::Json& c) {
         c["AISetting"]["LevelRandCount"][2] = {0, 0, 0};
       },
       "Combat_Setting.AISetting.LevelRandCount[2] has weights summing to 0"},
      {"a negative weight",
       [](engine::Json& c) {
         c["AISetting"]["LevelRandCount"][1] = {4, -1, 1};
       },
       "Combat_Setting.AISetting.LevelRandCount[1] holds the weight -1"},
      {"a level per column",
       [](engine::Json& c) {
         c["AISetting"]["LevelRandCount"][3] = {1, 1, 1, 1};
       },
       "Combat_Setting.AISetting.LevelPercent holds 3 values where the 4 bot levels"},
      {"skill chances per level", [](engine::Json& c) { c["AISetting"]["LevelSkillPercent"] = {0.1}; },
       "Combat_Setting.AISetting.LevelSkillPercent holds 1 value where the 3 bot levels"},
      {"attack chances per level",
       [](engine::Json& c) {
         c["AISetting"]["LevelAttackPercent"] = {0.1, 0.2};
       },
       "Combat_Setting.AISetting.LevelAttackPercent holds 2 values"},
      {"item life pair", [](engine::Json& c) { c["ItemSetting"]["ItemHPPercent"] = {1}; },
       "Combat_Setting.ItemSetting.ItemHPPercent holds 1 value"},
      {"a missing bound", [](engine::Json& c) { c["ItemSetting"]["CountItemBrokeEffectTypePercent"].erase("BigBoom"); },
       "Combat_Setting.ItemSetting.CountItemBrokeEffectTypePercent has no entry \"BigBoom\""},
      {"falling bounds",
       [](engine::Json& c) {
         c["ItemSetting"]["CountItemTypePercent"]["Obs_ForceUp"] = 0.1;
         c["ItemSetting"]["CountItemTypePercent"]["Obs_HitUp"] = 0.05;
       },
       "Combat_Setting.ItemSetting.CountItemTypePercent[\"Obs_HitUp\"] is 0.05, below [\"Obs_ForceUp\"] 0.1"},
      {"vehicle pairs", [](engine::Json& c) { c["NPCSetting"]["ShotTimer"] = {2}; },
       "Combat_Setting.NPCSetting.ShotTimer holds 1 value"},
      {"a wrong kind", [](engine::Json& c) { c["ForceSetting"]["ForceDead"] = "strong"; },
       "Combat_Setting.ForceSetting.ForceDead: expected a whole number, got string"},
      // Numbers past what a round survives: fighters out through the walls, draws past an int.
      {"walking out of the arena", [](engine::Json& c) { c["MoveSetting"]["MoveSpeed"] = 1e30; },
       "Combat_Setting.MoveSetting.MoveSpeed is 1e+30, outside 1 to 12: world units a second; faster fighters walk "
       "through the arena's walls"},
      {"standing still", [](engine::Json& c) { c["MoveSetting"]["MoveSpeed"] = 0; },
       "Combat_Setting.MoveSetting.MoveSpeed is 0, outside 1 to 12"},
      {"jumping out of the arena", [](engine::Json& c) { c["MoveSetting"]["JumpForce"] = 1e38; },
       "Combat_Setting.MoveSetting.JumpForce is 1e+38, outside 0 to 1500: a stronger jump carries fighters over the "
       "arena's walls"},
      {"a fall through the wall", [](engine::Json& c) { c["ForceSetting"]["ForceDead"] = 100000; },
       "Combat_Setting.ForceSetting.ForceDead is 100000, outside 0 to 3000"},
      {"a weight of an int's end",
       [](engine::Json& c) {
         c["AISetting"]["LevelRandCount"][0] = {2147483647, 3, 0};
       },
       "Combat_Setting.AISetting.LevelRandCount[0] has weights summing to 2147483650, more than 1000000000"},
      {"a chance above certainty",
       [](engine::Json& c) {
         c["AISetting"]["LevelPercent"] = {0.5, 1.5, 1};
       },
       "Combat_Setting.AISetting.LevelPercent[1] is 1.5, outside 0 to 1"},
      {"a bot that stays for good",
       [](engine::Json& c) {
         c["AISetting"]["BehaviorStayTime"] = {1, 1e9};
       },
       "Combat_Setting.AISetting.BehaviorStayTime[1] is 1e+09, outside 0 to 60"},
      {"a bound past the draw", [](engine::Json& c) { c["ItemSetting"]["CountItemTypePercent"]["Obs_HitUp"] = 5; },
       "Combat_Setting.ItemSetting.CountItemTypePercent[\"Obs_HitUp\"] is 5, outside 0 to 1"},
      {"more buildings than points", [](engine::Json& c) { c["ItemSetting"]["BuildCountPer"] = 1e30; },
       "Combat_Setting.ItemSetting.BuildCountPer is 1e+30, outside 0 to 1"},
      {"a vehicle with no life",
       [](engine::Json& c) {
         c["NPCSetting"]["HPValue"] = {0, 600};
       },
       "Combat_Setting.NPCSetting.HPValue[0] is 0, outside 1 to 1000000"},
      {"a camera upside down", [](engine::Json& c) { c["CameraSetting"]["Seting_RotateY"] = 400; },
       "Combat_Setting.CameraSetting.Seting_RotateY is 400, outside -90 to 90"},
  };
  for (const Case& c : cases) {
    engine::Json combat = Reference();
    c.change(combat);
    try {
      Combat_Setting::ParseDocument(WithCombat(combat), "Trap_Setting/Trap_Setting.json");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const game::SettingsError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Settings document Trap_Setting/Trap_Setting.json: "), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
    }
  }
}

TEST(CombatSettingCheck, TheStartUpsValidationRefusesWhatTheFightCannotRead) {
  const game::SettingsValidation& v = game::SettingsValidation::Game();
  EXPECT_EQ(v.Validate(testing_support::BundledSettingsDocument(), "Trap.json"), "");
  engine::Json combat = Reference();
  combat["AISetting"]["LevelRandCount"][4] = {0, 0, 0};
  EXPECT_EQ(v.Validate(WithCombat(combat), "Trap.json"),
            "Settings document Trap.json: Combat_Setting.AISetting.LevelRandCount[4] has weights summing to 0: no bot "
            "level can be drawn");
  combat = Reference();
  combat["MoveSetting"]["MoveSpeed"] = "fast";
  EXPECT_EQ(v.Validate(WithCombat(combat), "Trap.json"),
            "Settings document Trap.json: Combat_Setting.MoveSetting.MoveSpeed: expected a number, got string");
  engine::Json doc = engine::Json::parse(testing_support::BundledSettingsDocument());
  doc.erase("Combat_Setting");
  EXPECT_EQ(v.Validate(doc.dump(), "Trap.json"), "Settings document Trap.json has no member \"Combat_Setting\"");
}

TEST(CombatSettingCheck, ADocumentWithoutTheCombatPartIsRefused) {
  for (const auto& [text, message] :
       std::vector<std::pair<std::string, std::string>>{{"", "has not been downloaded"},
                                                        {"{\"GameSetting\": {}}", "has no member \"Combat_Setting\""},
                                                        {"[1]", "is not a JSON object"},
                                                        {"{\"Combat_Setting\": ", "is not JSON"}}) {
    try {
      Combat_Setting::ParseDocument(text, "doc.json");
      ADD_FAILURE() << text;
    } catch (const game::SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST_F(CombatTest, AFaultyDocumentIsReportedOnceWhereTheFightStarts) {
  ChangeCombatSettings([](engine::Json& c) { c["AISetting"]["LevelRandCount"] = {{1, 1, 1}}; });
  engine::LogCapture log;
  OpenArena(1, 6, false);
  EXPECT_TRUE(
      log.Contains("The arena cannot start its fight: Settings document Trap_Setting/Trap_Setting.json: "
                   "Combat_Setting.AISetting.LevelRandCount holds 1 row"));
  EXPECT_EQ(spawner()->Players.size(), 0u);
  EXPECT_EQ(State(), game::IOGameState::GameOver) << "the round that cannot be fought ends";
}

TEST(CombatSettingEditor, TheReferenceDocumentIsLoggedSectionBySectionAndReadsBack) {
  engine::LogCapture log;
  const std::string text = Combat_SettingData::EditorJsonFormat();
  const std::vector<std::string> lines = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "-----------Editor Combat AISetting JsonFormat");
  EXPECT_EQ(lines[1], engine::ToJson(Combat_SettingData::EditorReference().AISetting).dump());
  EXPECT_EQ(lines[2], "---------------------------");
  EXPECT_EQ(lines[3], "-----------Editor Combat ItemSetting JsonFormat");
  EXPECT_EQ(lines[6], "-----------Editor Combat NPCSetting JsonFormat");
  EXPECT_EQ(lines[9], "-----------Editor Combat Setting JsonFormat");
  EXPECT_EQ(lines[10], text);
  EXPECT_EQ(lines[11], "---------------------------");
  EXPECT_TRUE(Combat_Setting::Check(Combat_SettingData::EditorReference()).empty());
  const engine::Json doc = engine::Json::parse(text);
  EXPECT_EQ(doc["Combat_Setting"]["CameraSetting"]["Seting_RotateYSpeed"], 200) << "keeps the fresh section's value";
  EXPECT_EQ(doc["Combat_Setting"]["ItemSetting"]["CountItemBrokeEffectTypePercent"]["LittleBoom"], 0.6);
}

}  // namespace
