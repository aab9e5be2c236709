#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"
#include "tests/support/MatchTest.h"

using game::IOManagerData;
using testing_support::MatchTest;

namespace {

TEST_F(MatchTest, RoundModeStartsCountingDownWithTheModeTime) {
  IOManagerData::SetRoundMode(1);
  auto* first = IOManagerData::RoundData.get();
  EXPECT_EQ(first->mode, 1);
  EXPECT_EQ(first->GameState, game::IOGameState::StartCount);
  EXPECT_EQ(first->ModeTimer, 120.0f);
  IOManagerData::SetRoundMode(0);
  EXPECT_EQ(IOManagerData::RoundData->mode, 0);
  EXPECT_EQ(IOManagerData::RoundData->ModeTimer, 0.0f);
}

struct TeamCase {
  int playerCount;
  std::vector<int> teams;
};

TEST_F(MatchTest, TeamsSplitByPlayerIndex) {
  const TeamCase cases[] = {{6, {0, 0, 0, 1, 1, 1}}, {5, {0, 0, 1, 1, 1}}, {2, {0, 1}}, {1, {0}}, {0, {0}}};
  ChangeSettings([&](engine::Json& g) {
    g["ModeSetting"] = engine::Json::array();
    for (const TeamCase& c : cases)
      g["ModeSetting"].push_back({{"value", 8}, {"type", 3}, {"playerCount", c.playerCount}, {"lifePercent", 1.0}});
  });
  for (int m = 0; m < static_cast<int>(std::size(cases)); ++m) {
    SCOPED_TRACE("playerCount " + std::to_string(cases[m].playerCount));
    IOManagerData::SetRoundMode(m);
    IOManagerData::RandRoundPlayer();
    std::vector<int> teams;
    for (const auto& p : IOManagerData::RoundData->roundPlayer) teams.push_back(p.team);
    EXPECT_EQ(teams, cases[m].teams);
    EXPECT_EQ(IOManagerData::RoundData->HPBars.size(), cases[m].teams.size());
  }
}

TEST_F(MatchTest, HumanComesFromTheSaveRecordWithTheModesLife) {
  ChangeSettings([](engine::Json& g) {
    g["ModeSetting"] = {{{"value", 0}, {"type", 0}, {"playerCount", 6}, {"lifePercent", 0.5}}};
  });
  IOManagerData::CurrentData().RoleData()[2].level = 3;
  IOManagerData::CurrentData().SetCurrentRoleIndex(2);
  IOManagerData::CurrentData().SetDivision(7);
  IOManagerData::SetRoundMode(0);
  IOManagerData::RandRoundPlayer();
  const game::IODataRoundPlayer& h = IOManagerData::RoundData->roundPlayer[0];
  EXPECT_EQ(h.playerName, "你");
  EXPECT_EQ(h.roleIndex, 2);
  EXPECT_EQ(h.roleLevel, 3);
  EXPECT_EQ(h.div, 7);
  EXPECT_EQ(h.team, 0);
  const int life = game::IOToolRole::GetPropertyLife(2, 3);
  EXPECT_EQ(h.roleProperty.Life, static_cast<int>(static_cast<float>(life) * 0.5f));
  EXPECT_EQ(h.currentHP, h.roleProperty.Life);
  EXPECT_EQ(h.roleProperty.Attack, game::IOToolRole::GetPropertyAttack(2, 3));
  EXPECT_EQ(h.roleProperty.Defense, game::IOToolRole::GetPropertyDefense(2, 3));
  EXPECT_EQ(h.skillIndex, std::vector<int>{3});
  EXPECT_EQ(h.skillCDTimer, std::vector<float>{0.0f});
  EXPECT_EQ(h.Rank, -1);
  EXPECT_FALSE(h.isDead || h.isReliving);
}

TEST_F(MatchTest, HalfLifeOfTenThousandIsFiveThousand) {
  IOManagerData::SettingData();
  const auto p = IOManagerData::CreateRoundPlayer(true, 0, 0.5f);  // 苍狼 at level 0: Life 10000
  EXPECT_EQ(p.roleProperty.Life, 5000);
  EXPECT_EQ(p.currentHP, 5000);
}

TEST_F(MatchTest, BotsDrawRoleLevelNameAndDivisionInThatOrder) {
  IOManagerData::CurrentData().SetDivision(12);
  app_->random().Seed(77);
  const auto bot = IOManagerData::CreateRoundPlayer(false, 1, 1.0f);
  app_->random().Seed(77);
  const int role = engine::Random::Range(0, 8);
  const int level = engine::Random::Range(0, 5);
  const auto& names = game::IOStaticRes::StrNames();
  const std::string name = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
  const int div = engine::Random::Range(9, 22);
  EXPECT_EQ(bot.roleIndex, role);
  EXPECT_EQ(bot.roleLevel, level);
  EXPECT_EQ(bot.playerName, name);
  EXPECT_EQ(bot.div, div);
  EXPECT_EQ(bot.team, 1);
  EXPECT_EQ(bot.skillIndex, IOManagerData::GetSettingRoleByIndex(role).SkillTypeIndexes);
  EXPECT_EQ(bot.roleProperty.Attack, game::IOToolRole::GetPropertyAttack(role, level));
}

TEST_F(MatchTest, ARoundMeetsTheBotsOfItsNumberWhateverWasDrawnBefore) {
  auto bots = [](int number, int drawsBefore) {
    IOManagerData::SetRoundMode(2);
    IOManagerData::RoundData->number = number;
    for (int i = 0; i < drawsBefore; ++i) engine::Random::Range(0, 100);
    IOManagerData::RandRoundPlayer();
    std::vector<std::string> out;
    for (const auto& p : IOManagerData::RoundData->roundPlayer)
      out.push_back(p.playerName + " " + std::to_string(p.roleIndex) + " " + std::to_string(p.roleLevel));
    return out;
  };
  const auto second = bots(2, 0);
  EXPECT_EQ(bots(2, 17), second);
  EXPECT_NE(bots(3, 0), second);
  // Numbered by the run, from 1.
  IOManagerData::SetRoundMode(0);
  const int number = IOManagerData::RoundData->number;
  IOManagerData::SetRoundMode(0);
  EXPECT_EQ(IOManagerData::RoundData->number, number + 1);
}

TEST_F(MatchTest, BotDivisionsSpanMinusThreeToPlusNineAndNeverNegative) {
  for (const auto& [division, low, high] : {std::tuple{0, 0, 9}, std::tuple{12, 9, 21}}) {
    IOManagerData::CurrentData().SetDivision(division);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) seen[IOManagerData::CreateRoundPlayer(false, 0, 1.0f).div]++;
    EXPECT_EQ(seen.begin()->first, low);
    EXPECT_EQ(seen.rbegin()->first, high);
    EXPECT_EQ(static_cast<int>(seen.size()), high - low + 1);
    if (division == 0) {
      EXPECT_GT(seen[0], 3 * seen[5]);  // -3 .. 0 all become 0
    }
  }
}

TEST_F(MatchTest, RandRoundPlayerAgainReplacesFightersAndBars) {
  IOManagerData::SetRoundMode(2);
  IOManagerData::RandRoundPlayer();
  IOManagerData::RoundData->roundPlayer[0].killCount = 4;
  IOManagerData::RoundData->HPBars[9] = nullptr;
  IOManagerData::RandRoundPlayer();
  EXPECT_EQ(IOManagerData::RoundData->roundPlayer.size(), 6u);
  EXPECT_EQ(IOManagerData::RoundData->roundPlayer[0].killCount, 0);
  EXPECT_EQ(IOManagerData::RoundData->HPBars.size(), 6u);
  for (const auto& [index, bar] : IOManagerData::RoundData->HPBars) EXPECT_EQ(bar, nullptr) << index;
}

TEST_F(MatchTest, RoleWithoutSkillsHasNoSlots) {
  ChangeSettings([](engine::Json& g) { g["RoleSetting"][0]["SkillTypeIndexes"] = engine::Json::array(); });
  const auto p = IOManagerData::CreateRoundPlayer(true, 0, 1.0f);
  EXPECT_TRUE(p.skillIndex.empty());
  EXPECT_TRUE(p.skillCDTimer.empty());
}

}  // namespace
