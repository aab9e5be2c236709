#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolRoundEnd.h"
#include "tests/support/MatchTest.h"

using game::IOManagerData;
using game::IOToolRoundEnd;
using testing_support::MatchTest;

namespace {

class RoundEndTest : public MatchTest {
 protected:
  // A round of mode 2 (TeamKillCount) over, with these damage values per player index.
  void EndRound(const std::vector<int>& damage) {
    StartRound(2);
    for (size_t i = 0; i < damage.size(); ++i) P(static_cast<int>(i)).damageValue = damage[i];
    gc()->RoundOver();
  }
  // The sound service with nothing to play on: it still keeps the names of the effects asked.
  game::Sound* Sound() {
    if (!sound_) sound_ = engine::GameObject::Create("Sound")->AddComponent<game::Sound>();
    return sound_;
  }
  bool Played(const std::string& name) {
    const auto& names = Sound()->EFXTimerName;
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  engine::Json StoredRecord() { return engine::Json::parse(Stored(IOManagerData::kPlayerDataKey)); }
  game::Sound* sound_ = nullptr;
};

TEST_F(RoundEndTest, RankCoinsAndStarsFollowTheReferenceSettings) {
  const int coins[] = {500, 450, 400, 350, 300, 250};
  for (int rank = 0; rank < 6; ++rank) {
    EXPECT_EQ(IOToolRoundEnd::GetRankCoin(rank), coins[rank]);
    EXPECT_EQ(IOToolRoundEnd::GetIsWin(rank), rank <= 4);
    EXPECT_EQ(IOToolRoundEnd::GetDivStar(rank), rank <= 4 ? 1 : -1);
  }
}

TEST_F(RoundEndTest, CoinsForLowRanksStopAtZero) {
  ChangeSettings([](engine::Json& g) { g["MulRankOneCoin"] = 0.4; });
  EXPECT_EQ(IOToolRoundEnd::GetRankCoin(2), 100);  // 500 - trunc(0.4f * 500 * 2)
  EXPECT_EQ(IOToolRoundEnd::GetRankCoin(3), 0);
  EXPECT_EQ(IOToolRoundEnd::GetRankCoin(5), 0);
}

TEST_F(RoundEndTest, RanksAreStableByDamageThenPlayerIndex) {
  EndRound({300, 900, 300, 0, 900, 300});
  IOToolRoundEnd::Caculate();
  std::vector<int> ranks;
  for (const auto& p : IOManagerData::RoundData->roundPlayer) ranks.push_back(p.Rank);
  EXPECT_EQ(ranks, (std::vector<int>{2, 0, 3, 5, 1, 4}));
}

TEST_F(RoundEndTest, NobodyDealingDamageLeavesTheHumanFirst) {
  Sound();
  IOManagerData::CurrentData().SetCoin(100);
  IOManagerData::CurrentData().SetDivision(3);
  EndRound({0, 0, 0, 0, 0, 0});
  const game::IORoundEndResult r = IOToolRoundEnd::Caculate();
  EXPECT_EQ(r.place, 1);
  EXPECT_EQ(r.coin, 500);
  EXPECT_EQ(r.star, 1);
  EXPECT_TRUE(r.isWin);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 600);
  EXPECT_EQ(IOManagerData::CurrentData().Division(), 4);
  EXPECT_TRUE(Played("IOWin"));
  EXPECT_FALSE(Played("IOLose"));
  const engine::Json stored = StoredRecord();
  EXPECT_EQ(stored["Coin"], 600);
  EXPECT_EQ(stored["Division"], 4);
  EXPECT_EQ(stored["CombatRecordData"]["RoundCount"], 1);
  EXPECT_EQ(stored["CombatRecordData"]["modeCombatCount"][2], 1);
  EXPECT_EQ(stored["CombatRecordData"]["modeCombatWinCount"][2], 1);
}

TEST_F(RoundEndTest, LastPlaceLosesAStarAndCountsALoss) {
  Sound();
  IOManagerData::CurrentData().SetDivision(5);
  EndRound({10, 50, 40, 30, 20, 60});
  const game::IORoundEndResult r = IOToolRoundEnd::Caculate();
  EXPECT_EQ(r.place, 6);
  EXPECT_EQ(r.coin, 250);
  EXPECT_EQ(r.star, -1);
  EXPECT_FALSE(r.isWin);
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 250);
  EXPECT_EQ(IOManagerData::CurrentData().Division(), 4);
  EXPECT_TRUE(Played("IOLose"));
  EXPECT_FALSE(Played("IOWin"));
  const engine::Json stored = StoredRecord();
  EXPECT_EQ(stored["CombatRecordData"]["RoundCount"], 1);
  EXPECT_EQ(stored["CombatRecordData"]["modeCombatCount"][2], 1);
  EXPECT_EQ(stored["CombatRecordData"]["modeCombatWinCount"][2], 0);
}

TEST_F(RoundEndTest, ALossAtZeroPointsKeepsZeroAndRecordsAddUp) {
  EndRound({0, 1, 1, 1, 1, 1});
  IOToolRoundEnd::Caculate();
  EXPECT_EQ(IOManagerData::CurrentData().Division(), 0);
  EndRound({5, 1, 1, 1, 1, 1});
  IOToolRoundEnd::Caculate();
  Restart();  // read back from storage
  const auto& record = IOManagerData::CurrentData().CombatRecordData();
  EXPECT_EQ(record.RoundCount, 2);
  EXPECT_EQ(record.modeCombatCount[2], 2);
  EXPECT_EQ(record.modeCombatWinCount[2], 1);
  EXPECT_EQ(IOManagerData::CurrentData().Division(), 1);
}

}  // namespace
