#pragma once
// The settlement of a finished round: every fighter ranked by the damage it dealt, the human
// paid coins by rank, the division moved one point, the fight records counted, the result
// sound played.

namespace game {

// What the human got from the round, for the end panel.
struct IORoundEndResult {
  int place = 0;  // 1 for the best
  int coin = 0;
  int star = 0;  // +1 or -1
  bool isWin = false;
};

class IOToolRoundEnd {
 public:
  IOToolRoundEnd() = delete;

  // Settles the held round once; the end panel calls it when it opens.
  static IORoundEndResult Caculate();
  // Coins for a 0-based rank, never negative.
  static int GetRankCoin(int rank);
  static bool GetIsWin(int rank);
  // +1 for a win, -1 otherwise.
  static int GetDivStar(int rank);
};

}  // namespace game
