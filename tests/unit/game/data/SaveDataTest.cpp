#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/progression/IOToolRole.h"
#include "game/progression/IOToolRoundEnd.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/LockedStore.h"

namespace {

using game::IODataFrame;
using game::IOManagerData;

const std::string kNewPlayer =
    R"({"Division":0,"Coin":0,"DayCheckCount":0,"DayCheckCurrent":-1,"DayCheckGeted":false,"CurrentRoleIndex":0,)"
    R"("RoleData":[{"isUnlock":true,"level":0},{"isUnlock":false,"level":0},{"isUnlock":false,"level":0},)"
    R"({"isUnlock":false,"level":0},{"isUnlock":false,"level":0},{"isUnlock":false,"level":0},)"
    R"({"isUnlock":false,"level":0},{"isUnlock":false,"level":0}],)"
    R"("CombatRecordData":{"RoundCount":0,"modeCombatCount":[0,0,0],"modeCombatWinCount":[0,0,0]}})";

class SaveData : public testing_support::GameDataTest {};

TEST_F(SaveData, FirstStartHoldsAndWritesTheNewPlayer) {
  EXPECT_EQ(Stored("IOPlayerData"), "<absent>");
  IODataFrame& d = IOManagerData::CurrentData();
  EXPECT_EQ(Stored("IOPlayerData"), kNewPlayer);
  EXPECT_EQ(&IOManagerData::CurrentData(), &d);
  EXPECT_EQ(d.DayCheckCurrent(), -1);
  ASSERT_EQ(d.RoleData().size(), 8u);
  EXPECT_TRUE(d.RoleData()[0].isUnlock);
  EXPECT_FALSE(d.RoleData()[7].isUnlock);
  EXPECT_TRUE(IOManagerData::CreatePlayerData() == d);
}

TEST_F(SaveData, RecordRoundTrips) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetDivision(23);
  d.SetCoin(40);
  d.SetDayCheckCount(3);
  d.SetDayCheckCurrent(17);
  d.SetDayCheckGeted(true);
  d.SetCurrentRoleIndex(6);
  auto roles = d.RoleData();
  roles[6] = {true, 4};
  roles[3] = {false, 2};
  d.SetRoleData(roles);
  game::IODataCombatRecord record(3);
  record.RoundCount = 12;
  record.modeCombatCount = {5, 4, 3};
  record.modeCombatWinCount = {2, 1, 0};
  d.SetCombatRecordData(record);
  const IODataFrame before = d;
  Restart();
  EXPECT_TRUE(IOManagerData::CurrentData() == before);
  EXPECT_EQ(IOManagerData::CurrentData().CombatRecordData().modeCombatWinCount, (std::vector<int>{2, 1, 0}));
}

TEST_F(SaveData, EverySetterWritesTheRecord) {
  struct Case {
    const char* key;
    std::function<void(IODataFrame&)> set;
    engine::Json stored;
  };
  const Case cases[] = {
      {"Division", [](IODataFrame& d) { d.SetDivision(7); }, 7},
      {"Coin", [](IODataFrame& d) { d.SetCoin(350); }, 350},
      {"DayCheckCount", [](IODataFrame& d) { d.SetDayCheckCount(2); }, 2},
      {"DayCheckCurrent", [](IODataFrame& d) { d.SetDayCheckCurrent(9); }, 9},
      {"DayCheckGeted", [](IODataFrame& d) { d.SetDayCheckGeted(true); }, true},
      {"CurrentRoleIndex", [](IODataFrame& d) { d.SetCurrentRoleIndex(5); }, 5},
      {"RoleData",
       [](IODataFrame& d) {
         d.SetRoleData({{true, 3}});
       },
       engine::Json::parse(R"([{"isUnlock":true,"level":3}])")},
      {"CombatRecordData", [](IODataFrame& d) { d.SetCombatRecordData(game::IODataCombatRecord(1)); },
       engine::Json::parse(R"({"RoundCount":0,"modeCombatCount":[0],"modeCombatWinCount":[0]})")},
  };
  for (const Case& c : cases) {
    IOManagerData::ClearData();
    c.set(IOManagerData::CurrentData());
    EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))[c.key], c.stored) << c.key;
  }
}

TEST_F(SaveData, LevelChangedInPlaceIsNotWrittenButUpgradeAndUnlockAre) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.RoleData()[0].level = 3;
  EXPECT_EQ(Stored("IOPlayerData"), kNewPlayer);
  game::IOToolRole::UpgradeLevel(2);
  engine::Json stored = engine::Json::parse(Stored("IOPlayerData"));
  EXPECT_EQ(stored["RoleData"][0]["level"], 3);
  EXPECT_EQ(stored["RoleData"][2]["level"], 1);
  game::IOToolRole::UnlockRole(4);
  EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["RoleData"][4]["isUnlock"], true);
}

TEST_F(SaveData, SettingARecordThatIsNotHeldWritesTheHeldOne) {
  IODataFrame loose = IOManagerData::CreatePlayerData();
  loose.SetCoin(999);  // none held yet: nothing written
  EXPECT_EQ(Stored("IOPlayerData"), "<absent>");
  IOManagerData::CurrentData().SetCoin(5);
  loose.SetCoin(1000);
  EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["Coin"], 5);
}

TEST_F(SaveData, ClearDataLeavesExactlyTheNewPlayer) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(800);
  d.SetDivision(12);
  game::IOToolRole::UnlockRole(3);
  IOManagerData::ClearData();
  EXPECT_TRUE(IOManagerData::CurrentData() == IOManagerData::CreatePlayerData());
  EXPECT_EQ(Stored("IOPlayerData"), kNewPlayer);
}

TEST_F(SaveData, UnreadableRecordIsKeptAsideAndANewOneStarts) {
  struct Case {
    std::string stored;
    std::string fault;
  };
  const Case cases[] = {
      {R"({"Division":3,"Coin":)", "not JSON"},
      {"[1, 2, 3]", "IOPlayerData: expected an object, got array"},
      {R"({"Coin":"lots"})", "IOPlayerData.Coin: expected a whole number, got string"},
      {R"({"RoleData":[{"isUnlock":1}]})", "IOPlayerData.RoleData[0].isUnlock: expected true or false"},
  };
  // One start after another, each finding a broken record: every text is kept, under a key
  // of its own.
  const std::string backups[] = {"IOPlayerData.corrupt", "IOPlayerData.corrupt.2", "IOPlayerData.corrupt.3",
                                 "IOPlayerData.corrupt.4"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Restart();
    store().SetString("IOPlayerData", c.stored);
    engine::LogCapture log;
    IODataFrame& d = IOManagerData::CurrentData();
    EXPECT_TRUE(d == IOManagerData::CreatePlayerData()) << c.stored;
    EXPECT_EQ(Stored("IOPlayerData"), kNewPlayer);
    auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.stored;
    EXPECT_NE(errors[0].find("IOPlayerData"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept under " + backups[i] + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
  }
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Stored(backups[i]), cases[i].stored);
  EXPECT_EQ(Stored("IOPlayerData.corrupt.5"), "<absent>");
}

// Another program holds the store when the game starts: the record cannot be read, and that is
// not a new player. The game plays on a record in memory, says so once, writes nothing over
// what is stored, and reads it at the first scene switch after the lock went: a stored record
// takes the one in memory's place (the same object); with nothing stored, the record played in
// memory becomes the player's.
struct UnreadCase {
  bool stored;
  int coinsAfter;
};
class RecordStorageCannotRead : public testing_support::GameDataTest, public testing::WithParamInterface<UnreadCase> {};

TEST_P(RecordStorageCannotRead, AtStartAndIsNeverWrittenOver) {
  std::string veteran = kNewPlayer;
  veteran.replace(veteran.find("\"Coin\":0"), 8, "\"Coin\":1400");
  const std::filesystem::path file = app_.dir().path() / engine::KeyValueStore::kFileName;
  {
    engine::KeyValueStore seed(file);
    if (GetParam().stored) seed.SetString("IOPlayerData", veteran);
  }
  testing_support::LockedStore other(file);
  engine::LogCapture log;
  IODataFrame& d = IOManagerData::CurrentData();
  EXPECT_EQ(d.Coin(), 0) << "a new player's record, in memory";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IOPlayerData cannot be read now"));
  EXPECT_EQ(message_->lastNotice, "存档暂时无法读取，\n本次进度先记在内存中，\n读取成功后恢复原存档");
  message_->lastNotice.clear();
  d.SetCoin(450);  // a round paid while storage is out of reach
  EXPECT_EQ(prefs_->heldCount(), 0u) << "a write waits to go over the stored record";
  game::GameSceneManager::WhenSwitching().Invoke();
  EXPECT_EQ(d.Coin(), 450) << "still out of reach: still in memory";

  other.LetGo();
  game::GameSceneManager::WhenSwitching().Invoke();
  const int coins = GetParam().coinsAfter;
  EXPECT_EQ(&IOManagerData::CurrentData(), &d);
  EXPECT_EQ(d.Coin(), coins);
  EXPECT_NE(Stored("IOPlayerData").find(engine::Str("\"Coin\":", coins, ",")), std::string::npos);
  d.SetCoin(coins + 300);
  EXPECT_NE(Stored("IOPlayerData").find(engine::Str("\"Coin\":", coins + 300, ",")), std::string::npos);
  EXPECT_EQ(message_->lastNotice, "") << "said once";
}
INSTANTIATE_TEST_SUITE_P(SaveData, RecordStorageCannotRead,
                         testing::Values(UnreadCase{true, 1400}, UnreadCase{false, 450}),
                         [](const testing::TestParamInfo<UnreadCase>& info) {
                           return info.param.stored ? "AStoredRecordIsReadLater" : "NothingStoredKeepsTheRecordPlayed";
                         });

TEST_F(SaveData, ShortRecordIsExtendedWithNewPlayerValues) {
  store().SetString("IOPlayerData",
                    R"({"Division":6,"Coin":120,"DayCheckCount":1,"DayCheckCurrent":4,"DayCheckGeted":true,)"
                    R"("CurrentRoleIndex":1,"RoleData":[{"isUnlock":true,"level":2},{"isUnlock":true,"level":1}],)"
                    R"("CombatRecordData":{"RoundCount":3,"modeCombatCount":[3],"modeCombatWinCount":[]}})");
  engine::LogCapture log;
  IODataFrame& d = IOManagerData::CurrentData();
  ASSERT_EQ(d.RoleData().size(), 8u);
  EXPECT_EQ(d.RoleData()[0], (game::IODataRole{true, 2}));
  EXPECT_EQ(d.RoleData()[1], (game::IODataRole{true, 1}));
  for (size_t i = 2; i < 8; ++i) EXPECT_EQ(d.RoleData()[i], (game::IODataRole{false, 0})) << i;
  EXPECT_EQ(d.CombatRecordData().modeCombatCount, (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(d.CombatRecordData().modeCombatWinCount, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(d.Coin(), 120);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "IOPlayerData"));
  EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["RoleData"].size(), 8u);
  EXPECT_EQ(Stored("IOPlayerData.corrupt"), "<absent>");
}

TEST_F(SaveData, EmptyRoleListGetsTheFirstRoleUnlocked) {
  store().SetString("IOPlayerData", R"({"Coin":10})");
  IODataFrame& d = IOManagerData::CurrentData();
  ASSERT_EQ(d.RoleData().size(), 8u);
  EXPECT_TRUE(d.RoleData()[0].isUnlock);
  EXPECT_FALSE(d.RoleData()[1].isUnlock);
  EXPECT_EQ(d.Coin(), 10);
}

TEST_F(SaveData, AChosenRoleBeyondTheRoleTableIsRepairedToTheFirstOwnedAndRoundsStart) {
  for (int chosen : {99, 8, -1}) {
    SCOPED_TRACE(chosen);
    Restart();
    store().SetString("IOPlayerData", R"({"CurrentRoleIndex":)" + std::to_string(chosen) +
                                          R"(,"RoleData":[{"isUnlock":false,"level":0},{"isUnlock":false,"level":0},)"
                                          R"({"isUnlock":true,"level":3}],"Coin":77})");
    engine::LogCapture log;
    IODataFrame& d = IOManagerData::CurrentData();
    EXPECT_EQ(d.CurrentRoleIndex(), 2);
    EXPECT_EQ(d.Coin(), 77) << "nothing else changes";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "chose role " + std::to_string(chosen) +
                                                            ", which the settings do not have (8 roles); role 2"));
    EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["CurrentRoleIndex"], 2) << "written";
    IOManagerData::SetRoundMode(0);
    IOManagerData::RandRoundPlayer();
    EXPECT_EQ(IOManagerData::RoundData->roundPlayer[0].roleIndex, 2);
    EXPECT_EQ(IOManagerData::RoundData->roundPlayer[0].roleLevel, 3);
  }
  // A choice inside the table stays, owned or not: only one that cannot be played is changed.
  Restart();
  store().SetString("IOPlayerData", R"({"CurrentRoleIndex":5,"RoleData":[{"isUnlock":true,"level":0}]})");
  engine::LogCapture log;
  EXPECT_EQ(IOManagerData::CurrentData().CurrentRoleIndex(), 5);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "chose role"));
}

TEST_F(SaveData, AFightRecordIsSizedToTheSettingsModes) {
  EXPECT_EQ(game::IODataCombatRecord().modeCombatCount, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(game::IODataCombatRecord().modeCombatWinCount, (std::vector<int>{0, 0, 0}));
  // A stored record without fight records reads with a count for every mode.
  store().SetString("IOPlayerData", R"({"Coin":5,"RoleData":[{"isUnlock":true,"level":0}]})");
  EXPECT_EQ(IOManagerData::CurrentData().CombatRecordData().modeCombatCount.size(), 3u);
  Restart();
  engine::Object::DestroyImmediate(cos_->gameObject());
  EXPECT_TRUE(game::IODataCombatRecord().modeCombatCount.empty()) << "no settings, no modes";
}

}  // namespace

// A record an older game, an edit or damage left outside the ranges its readers add to or index
// by: read into them (and written so), then played on. At the ends of an int the round setup
// and the settlement would overflow, and a check-in day past the calendar would index past it.
TEST_F(SaveData, NumbersOutsideTheirRangesAreReadIntoThemAndPlayOn) {
  struct Case {
    std::string stored;
    int division, coin, day;
    bool taken;
    std::vector<int> levels, rounds, wins;
    int roundCount;
    std::vector<std::string> warnings;
  } cases[] = {
      {R"({"Division":2147483647,"Coin":-50,"DayCheckCount":9,"DayCheckCurrent":4,"DayCheckGeted":false,)"
       R"("RoleData":[{"isUnlock":true,"level":2147483647},{"isUnlock":true,"level":-1}],"CombatRecordData":)"
       R"({"RoundCount":2147483647,"modeCombatCount":[2147483647,-4,3],"modeCombatWinCount":[5,1,9]}})",
       1000000000,
       0,
       6,
       true,
       {4, 0},
       {1000000000, 0, 3},
       {5, 0, 3},
       1000000000,
       {"Stored IOPlayerData.Division is 2147483647, outside 0 to 1000000000; read as 1000000000",
        "Stored IOPlayerData.Coin is -50, outside 0 to 2147483647; read as 0",
        "Stored IOPlayerData.DayCheckCount is 9, outside 0 to 6; read as 6",
        "Stored IOPlayerData.RoleData[0].level is 2147483647, outside 0 to 4; read as 4",
        "Stored IOPlayerData.CombatRecordData.modeCombatWinCount[2] is 9, outside 0 to 3; read as 3"}},
      {R"({"Division":-2147483648,"Coin":7,"DayCheckCount":-2147483648,"DayCheckGeted":false,)"
       R"("RoleData":[{"isUnlock":true,"level":3}],"CombatRecordData":)"
       R"({"RoundCount":-1,"modeCombatCount":[1,1,1],"modeCombatWinCount":[1,1,1]}})",
       0,
       7,
       0,
       false,
       {3, 0},
       {1, 1, 1},
       {1, 1, 1},
       0,
       {"Stored IOPlayerData.Division is -2147483648, outside 0 to 1000000000; read as 0",
        "Stored IOPlayerData.DayCheckCount is -2147483648, outside 0 to 6; read as 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Restart();
    store().SetString("IOPlayerData", c.stored);
    engine::LogCapture log;
    IODataFrame& d = IOManagerData::CurrentData();
    EXPECT_EQ(d.Division(), c.division);
    EXPECT_EQ(d.Coin(), c.coin);
    EXPECT_EQ(d.DayCheckCount(), c.day);
    EXPECT_EQ(d.DayCheckGeted(), c.taken);
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_EQ(d.RoleData()[i].level, c.levels[i]) << i;
    EXPECT_EQ(d.CombatRecordData().modeCombatCount, c.rounds);
    EXPECT_EQ(d.CombatRecordData().modeCombatWinCount, c.wins);
    EXPECT_EQ(d.CombatRecordData().RoundCount, c.roundCount);
    for (const std::string& w : c.warnings) EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, w)) << w;
    EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["Division"], c.division) << "written as read";
    IOManagerData::SetRoundMode(0);
    IOManagerData::RandRoundPlayer();
    for (const game::IODataRoundPlayer& p : IOManagerData::RoundData->roundPlayer) EXPECT_GE(p.div, 0);
    game::IOToolRoundEnd::Caculate();
    EXPECT_EQ(d.Division(), c.division + 1) << "nobody dealt damage: the human is first and wins";
    EXPECT_EQ(d.CombatRecordData().RoundCount, c.roundCount + 1);
  }
}
