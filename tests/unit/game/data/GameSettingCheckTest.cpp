// What the readers of "GameSetting" need of it, checked as the document arrives: each fault
// names the member and the entry, on the bundled document changed in one place.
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
       "GameSetting.RoleMaxLevelSetting is 0; roles need at least one level"},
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
      {"defense falling with the level", [](Json& g) { g["MulRoleLevelProperty"] = -0.5; },
       "GameSetting.RoleSetting[0] has a Defense of -500 at level 4"},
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
       "GameSetting.ModeSetting[2].type is 7, not one of the rule sets 0 to 6"},
      {"two billion fighters", [](Json& g) { g["ModeSetting"][0]["playerCount"] = 2000000000; },
       "GameSetting.ModeSetting[0].playerCount is 2000000000; a round holds at most 6 fighters"},
      {"seven fighters", [](Json& g) { g["ModeSetting"][0]["playerCount"] = 7; },
       "GameSetting.ModeSetting[0].playerCount is 7"},
      {"a negative life share", [](Json& g) { g["ModeSetting"][1]["lifePercent"] = -1; },
       "GameSetting.ModeSetting[1].lifePercent is -1; a share of life cannot be negative"},
      {"a timed round of no time", [](Json& g) { g["ModeSetting"][1]["value"] = 0; },
       "GameSetting.ModeSetting[1].value is 0; a timed round needs at least one second"},
      {"a kill target of none", [](Json& g) { g["ModeSetting"][2]["value"] = 0; },
       "GameSetting.ModeSetting[2].value is 0; a kill-count round needs a target of at least one kill"},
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
