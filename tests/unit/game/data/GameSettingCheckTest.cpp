// What the readers of "GameSetting" need of it, checked as the document arrives: each fault
// names the member and the entry, on the bundled document changed in one place. Every number
// has a range a round can be played with, and rounds that must fell fighters can fell them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/json/Json.h"
#include "game/boot/SettingsValidation.h"
#include "game/data/GameSettingCheck.h"
#include "tests/support/GameDataTest.h"

namespace {

using engine::Json;

struct Case {
  const char* what;
  std::function<void(Json& g)> change;
  const char* fault;
};

TEST(GameSettingCheck, NamesTheMemberAndTheEntryOfTheFirstFault) {
  const Case cases[] = {
      {"the bundled document", [](Json&) {}, ""},
      {"no roles", [](Json& g) { g["RoleSetting"] = Json::array(); },
       "GameSetting.RoleSetting is empty; a new player needs a role to start with"},
      {"no levels", [](Json& g) { g["RoleMaxLevelSetting"] = 0; },
       "GameSetting.RoleMaxLevelSetting is 0, outside 1 to 100: the number of role levels"},
      {"an unknown way to get a role", [](Json& g) { g["RoleSetting"][5]["GetType"] = 3; },
       "GameSetting.RoleSetting[5].GetType is 3, not 0 (coins), 1 (check-in) or 2 (gift wheel)"},
      {"three skill slots",
       [](Json& g) {
         g["RoleSetting"][1]["SkillTypeIndexes"] = {0, 1, 2};
       },
       "GameSetting.RoleSetting[1].SkillTypeIndexes lists 3 skills; a fighter has 2 skill slots"},
      {"skill 99",
       [](Json& g) {
         g["RoleSetting"][0]["SkillTypeIndexes"] = {1, 99};
       },
       "GameSetting.RoleSetting[0].SkillTypeIndexes[1] names skill 99, but GameSetting.SkillSetting holds 8 entries "
       "(0 to 7)"},
      {"skill -1", [](Json& g) { g["RoleSetting"][7]["SkillTypeIndexes"] = {-1}; },
       "GameSetting.RoleSetting[7].SkillTypeIndexes[0] names skill -1"},
      {"no skills at all", [](Json& g) { g["SkillSetting"] = Json::array(); },
       "GameSetting.RoleSetting[0].SkillTypeIndexes[0] names skill 1, but GameSetting.SkillSetting is empty"},
      {"no defense", [](Json& g) { g["RoleSetting"][2]["PropertyPercent"]["DefensePer"] = 0.001; },
       "GameSetting.RoleSetting[2] has a Defense of 0 at level 0"},
      {"properties falling with the level", [](Json& g) { g["MulRoleLevelProperty"] = -0.5; },
       "GameSetting.MulRoleLevelProperty is -0.5, outside 0 to 100"},
      {"six check-in days", [](Json& g) { g["DayCheckSetting"].erase(6); },
       "GameSetting.DayCheckSetting has 6 days; the check-in calendar needs 7"},
      {"a check-in role that does not exist", [](Json& g) { g["DayCheckSetting"][2]["value"] = 8; },
       "GameSetting.DayCheckSetting[2].value names role 8, but GameSetting.RoleSetting holds 8 entries (0 to 7)"},
      {"an unknown check-in reward", [](Json& g) { g["DayCheckSetting"][4]["CheckType"] = 2; },
       "GameSetting.DayCheckSetting[4].CheckType is 2, not 0 (coins) or 1 (role)"},
      {"a gift role that does not exist", [](Json& g) { g["GiftSetting"][3]["value"] = -1; },
       "GameSetting.GiftSetting[3].value names role -1"},
      {"an unknown gift", [](Json& g) { g["GiftSetting"][0]["GiftType"] = 5; },
       "GameSetting.GiftSetting[0].GiftType is 5, not 0 (coins) or 1 (role)"},
      {"a wheel of roles only", [](Json& g) { g["GiftSetting"] = Json::parse(R"([{"GiftType": 1, "value": 7}])"); },
       "GameSetting.GiftSetting has no coin prize; the gift wheel needs one that stays once every role is won"},
      {"an empty wheel", [](Json& g) { g["GiftSetting"] = Json::array(); }, "GameSetting.GiftSetting is empty"},
      {"two modes", [](Json& g) { g["ModeSetting"].erase(2); },
       "GameSetting.ModeSetting has 2 modes; the start panel offers modes 0 to 2"},
      {"an unknown rule set", [](Json& g) { g["ModeSetting"][2]["type"] = 7; },
       "GameSetting.ModeSetting[2].type is 7, not one of the rule sets 0 to 5"},
      {"a mode without rules, even one the menu does not offer",
       [](Json& g) {
         g["ModeSetting"].push_back(Json::parse(R"({"value": 0, "type": 6, "playerCount": 6, "lifePercent": 1})"));
       },
       "GameSetting.ModeSetting[3].type is 6 (Special), a mode the game has no rules for: its round would never end"},
      {"two billion fighters", [](Json& g) { g["ModeSetting"][0]["playerCount"] = 2000000000; },
       "GameSetting.ModeSetting[0].playerCount is 2000000000, outside 2 to 6: a round holds the human and one to five "
       "bots"},
      {"seven fighters", [](Json& g) { g["ModeSetting"][0]["playerCount"] = 7; },
       "GameSetting.ModeSetting[0].playerCount is 7, outside 2 to 6"},
      {"a solo round", [](Json& g) { g["ModeSetting"][1]["playerCount"] = 1; },
       "GameSetting.ModeSetting[1].playerCount is 1, outside 2 to 6"},
      {"no fighters", [](Json& g) { g["ModeSetting"][2]["playerCount"] = -5; },
       "GameSetting.ModeSetting[2].playerCount is -5, outside 2 to 6"},
      {"a negative life share", [](Json& g) { g["ModeSetting"][1]["lifePercent"] = -1; },
       "GameSetting.ModeSetting[1].lifePercent is -1, outside 0 to 100: a multiplier of every fighter's Life"},
      {"a life share no blow gets through", [](Json& g) { g["ModeSetting"][0]["lifePercent"] = 1e30; },
       "GameSetting.ModeSetting[0].lifePercent is 1e+30, outside 0 to 100"},
      // Within its range, a share still too large where fighters must fall: 50 times the
      // reference Life takes 1563 of the weakest blows (role 4's) on role 0.
      {"a life share too large for a last-standing round", [](Json& g) { g["ModeSetting"][0]["lifePercent"] = 50; },
       "GameSetting.ModeSetting[0].lifePercent is 50: GameSetting.RoleSetting[0] at level 0 has 500000 life in that "
       "mode, 1563 of the weakest blows (320 from GameSetting.RoleSetting[4] at level 0); its round ends only if every "
       "fighter falls within 1000"},
      {"the same share where the clock ends the round", [](Json& g) { g["ModeSetting"][1]["lifePercent"] = 50; }, ""},
      {"a role whose blows hurt nobody", [](Json& g) { g["RoleSetting"][4]["PropertyPercent"]["AttackPer"] = 0.01; },
       "GameSetting.RoleSetting[4] at level 0 strikes GameSetting.RoleSetting[0] at level 0 for no damage (Attack 5 on "
       "Defense 500; a blow deals Attack * Attack / Defense): a round could never fell it"},
      {"a timed round of no time", [](Json& g) { g["ModeSetting"][1]["value"] = 0; },
       "GameSetting.ModeSetting[1].value is 0, outside 1 to 3599: seconds of a timed round"},
      {"a timed round past the clock's hour", [](Json& g) { g["ModeSetting"][1]["value"] = 3600; },
       "GameSetting.ModeSetting[1].value is 3600, outside 1 to 3599"},
      {"a kill target of none", [](Json& g) { g["ModeSetting"][2]["value"] = 0; },
       "GameSetting.ModeSetting[2].value is 0, outside 1 to 100: the kills a round is played to"},
      {"a kill target of a billion", [](Json& g) { g["ModeSetting"][2]["value"] = 1000000000; },
       "GameSetting.ModeSetting[2].value is 1000000000, outside 1 to 100"},
      {"no revival within a round", [](Json& g) { g["ReliveTimeSetting"] = 1e30; },
       "GameSetting.ReliveTimeSetting is 1e+30, outside 0 to 3599"},
      {"a place past the last", [](Json& g) { g["RankWinSetting"] = 6; },
       "GameSetting.RankWinSetting is 6, outside -1 to 5"},
      {"a negative advert grant", [](Json& g) { g["NoCoinADCoinSetting"] = -500; },
       "GameSetting.NoCoinADCoinSetting is -500, outside 0 to 100000000: a number of coins"},
      {"prices falling into gifts", [](Json& g) { g["MulUnlockCoin"] = -1.5; },
       "GameSetting.MulUnlockCoin is -1.5, outside 0 to 100"},
      {"a price near an int's end", [](Json& g) { g["BasicUpGradeCoin"] = 2000000000; },
       "GameSetting.BasicUpGradeCoin is 2000000000, outside 0 to 100000000"},
      {"no life at all", [](Json& g) { g["BasicRoleProperty"]["Life"] = 0; },
       "GameSetting.BasicRoleProperty.Life is 0, outside 1 to 1000000"},
      {"a mirrored health bar", [](Json& g) { g["HPBarSetting"]["scale"] = -1; },
       "GameSetting.HPBarSetting.scale is -1, outside 0 to 1"},
      {"a role of endless life", [](Json& g) { g["RoleSetting"][6]["PropertyPercent"]["LifePer"] = 1e30; },
       "GameSetting.RoleSetting[6].PropertyPercent.LifePer is 1e+30, outside 0 to 100"},
      {"a cool-down running backwards", [](Json& g) { g["SkillSetting"][3]["CD"] = -1; },
       "GameSetting.SkillSetting[3].CD is -1, outside 0 to 3599"},
      {"a skill past the last level", [](Json& g) { g["SkillSetting"][0]["UnlockLevel"] = 2147483647; },
       "GameSetting.SkillSetting[0].UnlockLevel is 2147483647, outside 0 to 4: a skill unlocks at a level roles "
       "reach"},
      {"a check-in taking coins", [](Json& g) { g["DayCheckSetting"][0]["value"] = -300; },
       "GameSetting.DayCheckSetting[0].value is -300, outside 0 to 100000000"},
      {"a prize beyond the draw", [](Json& g) { g["GiftSetting"][1]["percent"] = 2; },
       "GameSetting.GiftSetting[1].percent is 2, outside 0 to 1"},
      {"a count past a whole number", [](Json& g) { g["ModeSetting"][0]["playerCount"] = 5.4e74; },
       "GameSetting.ModeSetting[0].playerCount: 5.4e+74 is out of range"},
      {"not an object", [](Json& g) { g = Json::array(); }, "GameSetting: expected an object, got array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = Json::parse(testing_support::BundledSettingsDocument());
    c.change(doc["GameSetting"]);
    const std::string fault = game::GameSettingCheck::Check(doc);
    if (std::string(c.fault).empty())
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << fault;
  }
}

TEST(GameSettingCheck, IsPartOfTheGamesValidation) {
  Json doc = Json::parse(testing_support::BundledSettingsDocument());
  EXPECT_EQ(game::SettingsValidation::Game().Validate(doc.dump(), "T.json"), "");
  doc["GameSetting"]["RoleSetting"][3]["SkillTypeIndexes"] = {99};
  EXPECT_EQ(game::SettingsValidation::Game().Validate(doc.dump(), "T.json"),
            "Settings document T.json: GameSetting.RoleSetting[3].SkillTypeIndexes[0] names skill 99, but "
            "GameSetting.SkillSetting holds 8 entries (0 to 7)");
}

}  // namespace
