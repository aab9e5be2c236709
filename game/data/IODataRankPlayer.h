#pragma once
#include <string>

namespace game {

// One row of the leaderboard.
struct IODataRankPlayer {
  int roleIndex = 0;  // whose head is shown
  int div = 0;        // division points
  std::string playerName;

  bool operator==(const IODataRankPlayer&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("roleIndex", s.roleIndex);
    v("div", s.div);
    v("playerName", s.playerName);
  }
};

}  // namespace game
