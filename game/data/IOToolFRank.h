#pragma once
// The leaderboard of the mode panel: fifty made-up players, generated once per device and
// kept under "IOFRankPlayers", whose points drift a little at each start, with the real
// player ranked among them.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/IODataRankPlayer.h"

namespace game {

class IOToolFRank {
 public:
  static constexpr const char* kRankKey = "IOFRankPlayers";
  static constexpr int kPlayerCount = 50;
  static constexpr const char* kSelfName = "(自己)";
  // The change of each generated player's points at a start, one entry drawn uniformly.
  static constexpr std::array<int, 9> kDrift = {2, 1, 1, 0, 0, 0, -1, -1, -2};

  IOToolFRank() = delete;

  // The real player and the fifty, highest points first; loads the fifty on first use.
  static std::vector<IODataRankPlayer> RankPlayers();
  // Generates the fifty (or reads and drifts the stored ones), stores and returns them. A
  // stored list that cannot be read is kept under "IOFRankPlayers.corrupt" and regenerated.
  // When storage itself cannot be read, the fifty are generated for now and not stored, and
  // the next RankPlayers loads again.
  static const std::vector<IODataRankPlayer>& LoadRank();
  // The ranked list of the real player and the held entries; ties keep the real player first.
  static std::vector<IODataRankPlayer> PushPlayer();
  static void SaveRank();
  // Clears the stored list so that the next start generates new players.
  static void ClearRank();

  // For each position i, swaps it with a position j drawn from [0, count - 1): the draw never
  // picks the last position.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      int j = engine::Random::Range(0, count - 1);
      if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    return list;
  }

  // Drops the held entries (tests start each case from nothing).
  static void Reset();

 private:
  static std::vector<IODataRankPlayer> Generate();
  static std::optional<std::vector<IODataRankPlayer>> rankPlayers;
  // The held entries were generated because storage could not be read.
  static bool rankUnread;
};

}  // namespace game
