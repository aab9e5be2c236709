#pragma once
// What a balance study's rounds say: per role, role level and mode, how often a fighter wins,
// where it places and how much it hurts and kills a minute; per mode how long rounds last and
// how they end; per division what the player's seat earns. Every figure comes with its 95 %
// confidence interval, so two documents can be told apart from chance.
#include <map>
#include <utility>
#include <vector>

#include "SimulatedRound.h"

namespace sim {

// A figure with its 95 % interval. `se` is its standard error; with fewer than two
// observations there is no interval (low = high = value, se = 0).
struct Estimate {
  double value = 0, low = 0, high = 0, se = 0;
  long long n = 0;
};

// A share of hits in n tries with Wilson's interval, which stays inside [0, 1] and holds for
// small counts and shares near 0 or 1.
Estimate Proportion(long long hits, long long n);

// A mean with Student's interval.
class MeanOf {
 public:
  void Add(double x);
  Estimate Get() const;

 private:
  long long n_ = 0;
  double mean_ = 0, m2_ = 0;  // Welford's running sums: no loss of precision over long studies
};

struct FighterFigures {
  Estimate winRate;          // share of rounds finished first
  Estimate place;            // mean place, 1 the best
  Estimate damagePerMinute;  // of play
  Estimate killsPerMinute;
};

struct ModeFigures {
  Estimate seconds;  // round length
  std::map<RoundEnd, long long> ends;
};

struct DivisionFigures {
  Estimate coinsPerRound;  // what the player's seat is paid for its place
  Estimate coinsPerMinute;
};

struct StudySummary {
  long long rounds = 0;
  // The share of fighters that finish first over all rounds: what a role wins when every role
  // is as strong as the others.
  double meanWinRate = 0;
  std::map<int, FighterFigures> byRole;
  std::map<std::pair<int, int>, FighterFigures> byRoleLevel;  // (role, level)
  std::map<std::pair<int, int>, FighterFigures> byRoleMode;   // (role, mode)
  std::map<int, ModeFigures> byMode;
  std::map<int, DivisionFigures> byDivision;
};

// The summary of the rounds played with one document of the study.
StudySummary Summarise(const std::vector<SimulatedRound>& rounds, StudyDocument document);

// A change from the baseline to the candidate, with its interval; significant when the
// interval leaves out zero.
struct Change {
  Estimate delta;
  bool significant = false;
};
Change Compare(const Estimate& candidate, const Estimate& baseline);

struct FigureChanges {
  Change winRate, place, damagePerMinute, killsPerMinute;
};
FigureChanges Compare(const FighterFigures& candidate, const FighterFigures& baseline);

}  // namespace sim
