/*
 * Ranks the fighters of the held round by damage and turns the rank of player 0, the human, into
 * coins, a division step and a win flag. Caculate stores the ranks in the shared round data first,
 * because the rewards are worked out from them, and saves once the combat counters are up to date.
 * Each call pays and counts anew, so it belongs to one call per round.
 */
#include "game/progression/IOToolRoundEnd.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolDiv.h"

namespace game {

int IOToolRoundEnd::GetRankCoin(int rank) {
  const IODatasetting& s = IOManagerData::SettingData();
  const int base = s.BasicRankOneCoin;
  // The payout falls with rank: with a base of 100 and MulRankOneCoin 0.25, rank 2 loses 50 and
  // pays 50, while rank 5 comes to -25 and is raised to 0 below.
  const int coin = engine::Mathf::SubtractClamped(
      base, engine::Mathf::TruncToInt(s.MulRankOneCoin * static_cast<float>(base) * static_cast<float>(rank)));
  return std::max(coin, 0);
}

bool IOToolRoundEnd::GetIsWin(int rank) { return rank <= IOManagerData::SettingData().RankWinSetting; }

int IOToolRoundEnd::GetDivStar(int rank) { return GetIsWin(rank) ? 1 : -1; }

IORoundEndResult IOToolRoundEnd::Caculate() {
  IODataRound& round = *IOManagerData::RoundData;
  std::vector<IODataRoundPlayer>& players = round.roundPlayer;
  // Every mode is ranked by damage dealt; equal damage keeps the player-index order.
  std::vector<size_t> order(players.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return players[a].damageValue > players[b].damageValue; });
  for (size_t place = 0; place < order.size(); ++place) players[order[place]].Rank = static_cast<int>(place);

  // at(0) throws on a round without players, before anything is paid or counted.
  const int rank = players.at(0).Rank;
  IORoundEndResult result{rank + 1, GetRankCoin(rank), GetDivStar(rank), GetIsWin(rank)};

  IOToolCoin::GetCoin(result.coin);
  if (result.star <= 0)
    IOToolDiv::DegradeDiv();
  else
    IOToolDiv::UpgradeDiv();

  IODataCombatRecord& record = IOManagerData::CurrentData().CombatRecordData();
  const size_t mode = static_cast<size_t>(round.mode);
  record.RoundCount += 1;
  record.modeCombatCount.at(mode) += 1;
  if (result.isWin) record.modeCombatWinCount.at(mode) += 1;
  IOManagerData::SaveData();

  IOToolSound::PlayEffect(result.isWin ? "IOWin" : "IOLose");
  return result;
}

}  // namespace game
