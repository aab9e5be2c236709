#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/LockedStore.h"

namespace {

using game::IODataRankPlayer;
using game::IOToolFRank;

class Leaderboard : public testing_support::GameDataTest {
 protected:
  std::vector<IODataRankPlayer> StoredPlayers() {
    return engine::FromJson<std::vector<IODataRankPlayer>>(engine::Json::parse(Stored("IOFRankPlayers")));
  }
};

TEST_F(Leaderboard, FirstStartGeneratesFiftyAndRanksTheNewPlayerLast) {
  std::vector<IODataRankPlayer> ranked = IOToolFRank::RankPlayers();
  std::vector<IODataRankPlayer> stored = StoredPlayers();
  ASSERT_EQ(stored.size(), 50u);
  std::set<std::string> names;
  for (const IODataRankPlayer& p : stored) {
    EXPECT_GE(p.div, 15);
    EXPECT_LE(p.div, 34);
    EXPECT_GE(p.roleIndex, 0);
    EXPECT_LT(p.roleIndex, 8);
    names.insert(p.playerName);
  }
  EXPECT_EQ(names.size(), 50u);
  ASSERT_EQ(ranked.size(), 51u);
  EXPECT_EQ(ranked.back(), (IODataRankPlayer{0, 0, "(自己)"}));
  EXPECT_TRUE(std::is_sorted(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.div > b.div; }));
  // The names are the shared list, reordered in place.
  EXPECT_EQ(std::vector<std::string>(game::StrNames().begin(), game::StrNames().begin() + 50), [&] {
    std::vector<std::string> v;
    for (auto& p : stored) v.push_back(p.playerName);
    return v;
  }());
}

TEST_F(Leaderboard, EachStartDriftsThePointsByAtMostTwoAndNeverBelowZero) {
  std::vector<IODataRankPlayer> seeded;
  for (int i = 0; i < 50; ++i) seeded.push_back({i % 8, i % 5, "p" + std::to_string(i)});
  store().SetString("IOFRankPlayers", engine::ToJson(seeded).dump());
  std::set<int> changes;
  for (int start = 0; start < 20; ++start) {
    Restart();
    std::vector<IODataRankPlayer> before = StoredPlayers();
    const std::vector<IODataRankPlayer>& held = IOToolFRank::LoadRank();
    std::vector<IODataRankPlayer> after = StoredPlayers();
    ASSERT_EQ(after, held);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].playerName, before[i].playerName);
      EXPECT_GE(after[i].div, 0);
      int change = after[i].div - before[i].div;
      EXPECT_GE(change, -2);
      EXPECT_LE(change, 2);
      if (before[i].div >= 2) changes.insert(change);
    }
  }
  EXPECT_EQ(changes, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(Leaderboard, PointsAtTheEndsOfAnIntDriftFromTheRecordsRange) {
  store().SetString("IOFRankPlayers", R"([{"roleIndex":1,"div":2147483647,"playerName":"a"},)"
                                      R"({"roleIndex":2,"div":-2147483648,"playerName":"b"}])");
  for (int start = 0; start < 10; ++start) {
    Restart();
    const std::vector<IODataRankPlayer>& held = IOToolFRank::LoadRank();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_GE(held[0].div, game::IODataFrame::kMostCount - 2 * (start + 1)) << "not wrapped round to nothing";
    EXPECT_LE(held[0].div, game::IODataFrame::kMostCount + 2);
    EXPECT_GE(held[1].div, 0);
    EXPECT_LE(held[1].div, 2 * (start + 1));
  }
}

TEST_F(Leaderboard, RealPlayerComesFirstAmongEqualPoints) {
  IOToolFRank::LoadRank();
  const int points = StoredPlayers()[10].div;
  game::IOManagerData::CurrentData().SetDivision(points);
  game::IOManagerData::CurrentData().SetCurrentRoleIndex(3);
  std::vector<IODataRankPlayer> ranked = IOToolFRank::PushPlayer();
  auto self = std::find_if(ranked.begin(), ranked.end(), [](auto& p) { return p.playerName == "(自己)"; });
  ASSERT_NE(self, ranked.end());
  EXPECT_EQ(self->roleIndex, 3);
  for (auto it = ranked.begin(); it != self; ++it) EXPECT_GT(it->div, points);
  // Generated entries with equal points keep their stored order.
  std::vector<std::string> tiedStored, tiedRanked;
  for (auto& p : StoredPlayers())
    if (p.div == points) tiedStored.push_back(p.playerName);
  for (auto& p : ranked)
    if (p.div == points && p.playerName != "(自己)") tiedRanked.push_back(p.playerName);
  EXPECT_EQ(tiedRanked, tiedStored);
}

TEST_F(Leaderboard, ShuffleNeverDrawsTheLastPosition) {
  // With two elements the draw is always 0, so the second step always swaps.
  for (int round = 0; round < 20; ++round) {
    std::vector<int> two = {1, 2};
    EXPECT_EQ(IOToolFRank::Shuffle(two), (std::vector<int>{2, 1}));
  }
  std::vector<int> many = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> shuffled = many;
  IOToolFRank::Shuffle(shuffled);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
}

TEST_F(Leaderboard, ClearRankMakesTheNextStartGenerateAnew) {
  IOToolFRank::LoadRank();
  IOToolFRank::ClearRank();
  EXPECT_EQ(Stored("IOFRankPlayers"), "");
  Restart();
  IOToolFRank::RankPlayers();
  EXPECT_EQ(StoredPlayers().size(), 50u);
}

TEST_F(Leaderboard, UnreadableListIsKeptAsideAndRegenerated) {
  const std::string cases[] = {"[{\"roleIndex\":1,", R"({"roleIndex":1})", R"([{"roleIndex":1,"div":"high"}])"};
  const std::string backups[] = {"IOFRankPlayers.corrupt", "IOFRankPlayers.corrupt.2", "IOFRankPlayers.corrupt.3"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string& broken = cases[i];
    Restart();
    store().SetString("IOFRankPlayers", broken);
    engine::LogCapture log;
    EXPECT_EQ(IOToolFRank::RankPlayers().size(), 51u) << broken;
    EXPECT_EQ(StoredPlayers().size(), 50u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, backups[i])) << broken;
  }
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Stored(backups[i]), cases[i]) << "none overwritten";
}

// Storage out of reach at start: the board shows fifty made for now, which are not stored over
// the stored ones, and the next look at the board reads those once the lock went.
TEST_F(Leaderboard, AListStorageCannotReadIsNeverWrittenOver) {
  std::vector<IODataRankPlayer> seeded;
  std::set<std::string> seededNames;
  for (int i = 0; i < 50; ++i) {
    seeded.push_back({i % 8, 20, "p" + std::to_string(i)});
    seededNames.insert(seeded.back().playerName);
  }
  const std::filesystem::path file = app_.dir().path() / engine::KeyValueStore::kFileName;
  engine::KeyValueStore(file).SetString("IOFRankPlayers", engine::ToJson(seeded).dump());
  auto namesOf = [](const std::vector<IODataRankPlayer>& players) {
    std::set<std::string> names;
    for (const IODataRankPlayer& p : players)
      if (p.playerName != IOToolFRank::kSelfName) names.insert(p.playerName);
    return names;
  };
  testing_support::LockedStore other(file);
  EXPECT_EQ(IOToolFRank::RankPlayers().size(), 51u);
  other.LetGo();
  app_->StepFrames(70);  // past the storage facade's retry of what it holds
  EXPECT_EQ(namesOf(StoredPlayers()), seededNames) << "the stored list was written over";
  EXPECT_EQ(namesOf(IOToolFRank::RankPlayers()), seededNames);
}

TEST_F(Leaderboard, TooFewNamesIsAClearError) {
  game::ResetStrNames();
  app_.AddAsset("Text/FName.txt", "甲\n乙\n");  // three pieces: the last is empty
  app_->assets().Clear();
  engine::LogCapture log;
  EXPECT_THROW(IOToolFRank::RankPlayers(), std::runtime_error);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Text/FName holds 3 names"));
}

}  // namespace
