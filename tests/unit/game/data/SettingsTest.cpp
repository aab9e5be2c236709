/*
 * Checks how the settings document becomes the game's settings table, and what a caller gets when
 * it cannot. The fixture's configuration object, cos_, holds the document text;
 * IOManagerData::SettingData() reads it on first use, checks it and keeps the resulting table, and
 * the index getters look entries up in that table. Because a good table is kept, a test that wants
 * another document has to set the text before its first read. Failures arrive as a SettingsError.
 * The last tests cover the writing side: the editor's JSON output, the restoring of escaped
 * characters and the short form of floats.
 */
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/data/IODataSetting.h"
#include "game/data/IOManagerData.h"
#include "game/data/SettingsError.h"
#include "tests/support/GameDataTest.h"

namespace {

using engine::Json;
using game::IOManagerData;
using game::SettingsError;

// The reference game settings, written out by hand from the design tables.
const char* kReferenceGameSetting = R"({
  "RoleSetting": [
    {"Name": "苍狼", "PropertyPercent": {"LifePer": 1.0, "AttackPer": 1.0, "DefensePer": 1.0}, "GetType": 0, "SkillTypeIndexes": [1]},
    {"Name": "暗影之手", "PropertyPercent": {"LifePer": 0.9, "AttackPer": 1.1, "DefensePer": 1.0}, "GetType": 0, "SkillTypeIndexes": [0]},
    {"Name": "未来骑士", "PropertyPercent": {"LifePer": 1.1, "AttackPer": 0.9, "DefensePer": 1.0}, "GetType": 0, "SkillTypeIndexes": [3]},
    {"Name": "闪电", "PropertyPercent": {"LifePer": 1.1, "AttackPer": 1.0, "DefensePer": 1.1}, "GetType": 0, "SkillTypeIndexes": [7]},
    {"Name": "疾风剑客", "PropertyPercent": {"LifePer": 1.2, "AttackPer": 0.8, "DefensePer": 1.0}, "GetType": 0, "SkillTypeIndexes": [2]},
    {"Name": "末日使者", "PropertyPercent": {"LifePer": 1.0, "AttackPer": 1.2, "DefensePer": 1.2}, "GetType": 0, "SkillTypeIndexes": [5]},
    {"Name": "金属大师", "PropertyPercent": {"LifePer": 1.1, "AttackPer": 1.1, "DefensePer": 1.1}, "GetType": 1, "SkillTypeIndexes": [6]},
    {"Name": "奉先", "PropertyPercent": {"LifePer": 1.2, "AttackPer": 1.2, "DefensePer": 1.2}, "GetType": 2, "SkillTypeIndexes": [4]}
  ],
  "DayCheckSetting": [
    {"CheckType": 0, "value": 300}, {"CheckType": 0, "value": 500}, {"CheckType": 1, "value": 6},
    {"CheckType": 0, "value": 1000}, {"CheckType": 0, "value": 2000}, {"CheckType": 0, "value": 2000},
    {"CheckType": 0, "value": 2000}
  ],
  "GiftSetting": [
    {"GiftType": 0, "value": 300, "percent": 0.6}, {"GiftType": 0, "value": 800, "percent": 0.2},
    {"GiftType": 0, "value": 1500, "percent": 0.15}, {"GiftType": 1, "value": 7, "percent": 0.05}
  ],
  "SkillSetting": [
    {"CD": 10.0, "PercentValue": 1.0, "UnlockLevel": 0}, {"CD": 10.0, "PercentValue": 1.5, "UnlockLevel": 0},
    {"CD": 10.0, "PercentValue": 3.0, "UnlockLevel": 0}, {"CD": 10.0, "PercentValue": 1.0, "UnlockLevel": 0},
    {"CD": 10.0, "PercentValue": 1.0, "UnlockLevel": 0}, {"CD": 10.0, "PercentValue": 3.0, "UnlockLevel": 0},
    {"CD": 10.0, "PercentValue": 1.0, "UnlockLevel": 0}, {"CD": 10.0, "PercentValue": 1.0, "UnlockLevel": 0}
  ],
  "NoCoinADCoinSetting": 500,
  "ReliveTimeSetting": 5.0,
  "ModeSetting": [
    {"value": 0, "type": 0, "playerCount": 6, "lifePercent": 1.0},
    {"value": 120, "type": 1, "playerCount": 6, "lifePercent": 1.0},
    {"value": 8, "type": 3, "playerCount": 6, "lifePercent": 1.0}
  ],
  "RankWinSetting": 4,
  "RoleMaxLevelSetting": 5,
  "HPBarSetting": {"scale": 0.01, "offset": {"x": 0.0, "y": 3.5, "z": 0.0}},
  "BasicRankOneCoin": 500,
  "BasicUpGradeCoin": 300,
  "BasicUnlockCoin": 1000,
  "BasicRoleProperty": {"Life": 10000, "Attack": 500, "Defense": 500},
  "MulRankOneCoin": 0.1,
  "MulUpGradeCoin": 1.5,
  "MulUnlockCoin": 1.5,
  "MulRoleLevelProperty": 0.05
})";

class Settings : public testing_support::GameDataTest {};

// Compares copies of the same data: the bundled text against the hand-written JSON above, and the
// loaded table against EditorReference(). A change to a game value therefore has to be made in the
// bundled document, in kReferenceGameSetting and in EditorReference() together, or this test
// fails.
TEST_F(Settings, BundledDocumentHoldsTheReferenceTable) {
  Json doc = Json::parse(testing_support::BundledSettingsDocument());
  EXPECT_EQ(doc["GameSetting"], Json::parse(kReferenceGameSetting));
  EXPECT_TRUE(IOManagerData::SettingData() == game::IODataSetting::EditorReference().GameSetting);
  EXPECT_EQ(IOManagerData::SettingDocumentName(), "Trap_Setting/Trap_Setting.json");
}

TEST_F(Settings, BundledDocumentCarriesCombatAndSoundSections) {
  Json doc = Json::parse(testing_support::BundledSettingsDocument());
  // Each pointer is a JSON Pointer path that goes down one member per slash:
  // /Combat_Setting/AISetting/FindPointMaxY must lead to the value 4.
  struct Case {
    const char* pointer;
    Json value;
  };
  const Case cases[] = {
      {"/Combat_Setting/AISetting/AttackDistance", Json::array({3, 10})},
      {"/Combat_Setting/AISetting/BehaviorStayTime", Json::array({1, 3})},
      {"/Combat_Setting/AISetting/BehaviorNormalTime", Json::array({6, 12})},
      {"/Combat_Setting/AISetting/LevelPercent", Json::array({0.5, 0.7, 1})},
      {"/Combat_Setting/AISetting/LevelSkillPercent", Json::array({0.025, 0.04, 0.07})},
      {"/Combat_Setting/AISetting/LevelAttackPercent", Json::array({0.03, 0.1, 0.3})},
      {"/Combat_Setting/AISetting/LevelRandCount", Json::parse("[[6,3,0],[4,2,1],[2,2,2],[2,3,4],[1,2,5]]")},
      {"/Combat_Setting/AISetting/FindPointMaxY", 4},
      {"/Combat_Setting/AISetting/AttackNpcOrItemPer", 0.7},
      {"/Combat_Setting/ForceSetting/ForceAttackHurt", 300},
      {"/Combat_Setting/ForceSetting/ForceAttackHit", 450},
      {"/Combat_Setting/ForceSetting/ForceDead", 600},
      {"/Combat_Setting/MoveSetting/JumpForce", 1000},
      {"/Combat_Setting/MoveSetting/MoveSpeed", 8},
      {"/Combat_Setting/CameraSetting/Seting_RotateXSpeed", 160},
      {"/Combat_Setting/CameraSetting/Seting_RotateYSpeed", 200},
      {"/Combat_Setting/CameraSetting/Seting_RotateY", 30},
      {"/Combat_Setting/CameraSetting/Setting_RotateYMinLimit", -5},
      {"/Combat_Setting/CameraSetting/Setting_RotateYMaxLimit", 10},
      {"/Combat_Setting/CameraSetting/Setting_Distance", 6.5},
      {"/Combat_Setting/CameraSetting/Setting_TargetPosOffSet", Json::parse(R"({"x":0,"y":2,"z":0})")},
      {"/Combat_Setting/ItemSetting/CountPercent", 0.4},
      {"/Combat_Setting/ItemSetting/CountItemTypePercent",
       Json::parse(R"({"Broke_Effect":0.2,"Broke_Static":0.2,"None":0.4,"Obs_ForceUp":0.5,"Obs_HitUp":1})")},
      {"/Combat_Setting/ItemSetting/CountItemBrokeEffectTypePercent",
       Json::parse(R"({"AddHP":0.2,"BigBoom":0.4,"LittleBoom":0.6,"None":1})")},
      {"/Combat_Setting/ItemSetting/SpawnPointNearMax", 5},
      {"/Combat_Setting/ItemSetting/ItemHPPercent", Json::array({1, 3})},
      {"/Combat_Setting/ItemSetting/BoomBigHurtPercent", 1},
      {"/Combat_Setting/ItemSetting/BoomLittleHurtPercent", 0.5},
      {"/Combat_Setting/ItemSetting/AddHPPercent", 0.5},
      {"/Combat_Setting/ItemSetting/CreateObsCountPer", 0.3},
      {"/Combat_Setting/ItemSetting/BuildCountPer", 0.7},
      {"/Combat_Setting/ItemSetting/BaseItemAttackValue", 500},
      {"/Combat_Setting/ItemSetting/ObsHurtPercent", 1.5},
      {"/Combat_Setting/NPCSetting/AttackValue", Json::array({150, 300})},
      {"/Combat_Setting/NPCSetting/HPValue", Json::array({200, 600})},
      {"/Combat_Setting/NPCSetting/AttackTimer", Json::array({2, 4})},
      {"/Combat_Setting/NPCSetting/ShotTimer", Json::array({2, 4})},
      {"/Combat_Setting/NPCSetting/AttackDistance", Json::array({10, 20})},
  };
  for (const Case& c : cases) {
    Json::json_pointer p(c.pointer);
    // ASSERT ends the test at a missing path, so doc[p] below is evaluated only for a path that
    // exists.
    ASSERT_TRUE(doc.contains(p)) << c.pointer;
    // Numbers compare by value, whether written as 4 or 4.0.
    EXPECT_TRUE(doc[p] == c.value) << c.pointer << ": " << doc[p].dump();
  }
  // For the sound members only presence and a numeric type are required, so their values can
  // change without touching this test.
  for (const char* key : {"BGMVolume", "EFVolume", "EFXTime"}) {
    ASSERT_TRUE(doc["SoundSetting"].contains(key)) << key;
    EXPECT_TRUE(doc["SoundSetting"][key].is_number()) << key;
  }
}

TEST_F(Settings, TableIsParsedOnceAndKept) {
  const game::IODatasetting& first = IOManagerData::SettingData();
  // Replacing the text after the first read must have no effect. A second parse would fail on this
  // text, and the equal addresses show that the caller gets the same object, so a reference taken
  // earlier can still be used.
  cos_->SetTrapSettingJsonStr("not a document any more");
  EXPECT_EQ(&IOManagerData::SettingData(), &first);
  // Lists count from 0, so index 7 is the last of the eight roles and index 2 the third skill,
  // with CD 10, PercentValue 3 and UnlockLevel 0.
  EXPECT_EQ(IOManagerData::GetSettingRoleByIndex(7).Name, "奉先");
  EXPECT_TRUE(IOManagerData::GetSettingSkillByIndex(2).Equals(game::IODataSettingSkill(10, 3, 0)));
}

// A member missing inside GameSetting is not an error: numbers stay 0, lists stay empty and the
// offset stays the zero vector. Members beside GameSetting, here Other, do not disturb the read. A
// missing GameSetting itself is refused, as the next test shows.
TEST_F(Settings, AbsentMembersStayZero) {
  cos_->SetTrapSettingJsonStr(R"({"GameSetting": {"RankWinSetting": 3}, "Other": [1]})");
  const game::IODatasetting& s = IOManagerData::SettingData();
  EXPECT_EQ(s.RankWinSetting, 3);
  EXPECT_EQ(s.NoCoinADCoinSetting, 0);
  EXPECT_EQ(s.MulUnlockCoin, 0.0f);
  EXPECT_TRUE(s.RoleSetting.empty());
  EXPECT_EQ(s.HPBarSetting.offset, engine::Vector3::zero());
}

// Goes through the stages at which loading can fail: text that does not parse, a root that is not
// an object, a missing GameSetting and members of the wrong type. Each error has to name the
// document and the cause, and the cause must also be logged at Error level.
TEST_F(Settings, BrokenDocumentsGiveOneClearError) {
  struct Case {
    std::string text;
    // The part of the message specific to the case. For a wrong member it starts with the full
    // path, with list positions counted from 0: RoleSetting[0].Name belongs to the first role.
    std::string mustSay;
  };
  const Case cases[] = {
      {"", "has not been downloaded"},
      {"{\"GameSetting\": ", "is not JSON"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"Combat_Setting": {}})", "has no member \"GameSetting\""},
      {R"({"GameSetting": {"RoleSetting": [{"Name": 5}]}})",
       "GameSetting.RoleSetting[0].Name: expected a string, got number"},
      {R"({"GameSetting": {"RoleMaxLevelSetting": "five"}})",
       "GameSetting.RoleMaxLevelSetting: expected a whole number"},
      {R"({"GameSetting": {"HPBarSetting": {"offset": [0, 3.5, 0]}}})",
       "GameSetting.HPBarSetting.offset: expected an object"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a line logged for an earlier document cannot satisfy
    // the check for this one.
    engine::LogCapture log;
    cos_->SetTrapSettingJsonStr(c.text);
    // Written out instead of EXPECT_THROW because the message is inspected too. If nothing is
    // thrown, ADD_FAILURE records it and the loop goes on with the next case.
    try {
      IOManagerData::SettingData();
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const SettingsError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Trap_Setting/Trap_Setting.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mustSay), std::string::npos) << what;
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.mustSay)) << c.text;
    }
  }
  // Nothing was held meanwhile: a good document is read at the next call.
  cos_->SetTrapSettingJsonStr(testing_support::BundledSettingsDocument());
  EXPECT_EQ(IOManagerData::SettingData().RoleSetting.size(), 8u);
}

// Valid indexes run from 0 to the size minus 1. With eight roles, 8 is the first index past the
// end; with seven day checks it is 7. A negative index is refused with the same error type.
TEST_F(Settings, EntriesPastTheListsNameTheMember) {
  EXPECT_THROW(
      {
        try {
          IOManagerData::GetSettingRoleByIndex(8);
        } catch (const SettingsError& e) {
          EXPECT_STREQ(e.what(),
                       "Settings document Trap_Setting/Trap_Setting.json: GameSetting.RoleSetting has no entry 8 (it "
                       "holds 8)");
          // Rethrown so that the surrounding EXPECT_THROW still sees the exception; swallowing it
          // here would make that check fail.
          throw;
        }
      },
      SettingsError);
  EXPECT_THROW(IOManagerData::GetSettingSkillByIndex(-1), SettingsError);
  EXPECT_THROW(IOManagerData::GetSettingDayCheckByIndex(7), SettingsError);
}

TEST_F(Settings, NoConfigurationObjectIsAClearError) {
  // DestroyImmediate removes the object before the next line runs, so SettingData() has no
  // configuration object to read from.
  engine::Object::DestroyImmediate(cos_->gameObject());
  try {
    IOManagerData::SettingData();
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("no COSDataManager"), std::string::npos) << e.what();
  }
}

TEST_F(Settings, EditorJsonFormatWritesTheReferenceTableReadably) {
  engine::LogCapture log;
  std::string json = game::IODataSetting::EditorJsonFormat();
  // The editor output is logged at Error level as three messages: a header, the JSON that is also
  // returned, and a footer. The size is asserted first because the following lines index into the
  // list.
  std::vector<std::string> lines = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-----------Editor IOSetting JsonFormat");
  EXPECT_EQ(lines[1], json);
  EXPECT_EQ(lines[2], "---------------------------");
  for (const char* name : {"苍狼", "暗影之手", "未来骑士", "闪电", "疾风剑客", "末日使者", "金属大师", "奉先"})
    EXPECT_NE(json.find(std::string("\"") + name + "\""), std::string::npos) << name;
  // The literal stands for one backslash and a u. No escaped character may remain, so that the
  // Chinese names can be read directly in the output.
  EXPECT_EQ(json.find("\\u"), std::string::npos);
  Json parsed = Json::parse(json);
  // The output wraps the table in a GameSetting member, the shape SettingData() reads, so the
  // reference is wrapped the same way before comparing.
  EXPECT_EQ(parsed, Json::parse(std::string("{\"GameSetting\":") + kReferenceGameSetting + "}"));
}

// Only escapes for characters outside ASCII may be replaced. A restored quote would end the JSON
// string early, and an escaped backslash has to be passed over as a pair, or its second half would
// look like the start of a new escape.
TEST(UnescapeNonAscii, RestoresCharactersAndLeavesJsonIntact) {
  struct Case {
    std::string in, out;
  };
  // The inputs are raw strings, so their backslashes are part of the data. In UTF-16 the halves
  // d83d and de00 combine to 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600, the expected emoji.
  const Case cases[] = {
      {R"("\u82cd\u72fc")", "\"苍狼\""},  {R"("\U82CD")", "\"苍\""},
      {R"("a\u0022b")", R"("a\u0022b")"},  // an escaped quote must stay escaped
      {R"("\\u82cd")", R"("\\u82cd")"},    // an escaped backslash followed by text
      {R"("\ud83d\ude00")", "\"😀\""},      // a pair of halves is one character
      {R"("\ud83d")", R"("\ud83d")"},      // a lone half stays as it was
  };
  for (const Case& c : cases) EXPECT_EQ(game::UnescapeNonAscii(c.in), c.out) << c.in;
}

// Widened to double, 0.9f is about 0.89999998, and those digits would end up in the document. The
// expected text uses the shortest decimal that reads back as the same float. Comparing the dumped
// string also fixes the member order, with LifePer before AttackPer.
TEST(JsonFields, FloatsAreWrittenInTheirShortestForm) {
  EXPECT_EQ(engine::ToJson(game::IODataRolePropertyPercent(0.9f, 1.1f, 0.05f)).dump(),
            R"({"LifePer":0.9,"AttackPer":1.1,"DefensePer":0.05})");
}

}  // namespace
