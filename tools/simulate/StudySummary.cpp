#include "StudySummary.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kZ95 = 1.959963984540054;

// The two-sided 95 % quantile of Student's t for `df` degrees of freedom.
double T95(long long df) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (df < 1) return 0;
  if (df <= 30) return kTable[df - 1];
  // Beyond thirty, the first term of the quantile's expansion about the normal one.
  return kZ95 * (1 + (kZ95 * kZ95 + 1) / (4 * static_cast<double>(df)));
}

// What a fighter's round adds to the figures of its role.
class FighterTally {
 public:
  void Add(const FighterOutcome& f, double minutes) {
    ++n_;
    if (f.place == 1) ++wins_;
    place_.Add(f.place);
    if (minutes > 0) {
      damage_.Add(f.damage / minutes);
      kills_.Add(f.kills / minutes);
    }
  }
  FighterFigures Get() const { return {Proportion(wins_, n_), place_.Get(), damage_.Get(), kills_.Get()}; }

 private:
  long long n_ = 0, wins_ = 0;
  MeanOf place_, damage_, kills_;
};

}  // namespace

Estimate Proportion(long long hits, long long n) {
  Estimate e;
  e.n = n;
  if (n <= 0) return e;
  const double nn = static_cast<double>(n), p = static_cast<double>(hits) / nn;
  e.value = p;
  e.se = std::sqrt(p * (1 - p) / nn);
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = kZ95 * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
  e.low = std::max(0.0, centre - half);
  e.high = std::min(1.0, centre + half);
  return e;
}

void MeanOf::Add(double x) {
  ++n_;
  const double d = x - mean_;
  mean_ += d / static_cast<double>(n_);
  m2_ += d * (x - mean_);
}

Estimate MeanOf::Get() const {
  Estimate e;
  e.n = n_;
  e.value = e.low = e.high = mean_;
  if (n_ < 2) return e;
  e.se = std::sqrt(m2_ / static_cast<double>(n_ - 1) / static_cast<double>(n_));
  const double half = T95(n_ - 1) * e.se;
  e.low = mean_ - half;
  e.high = mean_ + half;
  return e;
}

StudySummary Summarise(const std::vector<SimulatedRound>& rounds, StudyDocument document) {
  StudySummary s;
  std::map<int, FighterTally> role;
  std::map<std::pair<int, int>, FighterTally> roleLevel, roleMode;
  std::map<int, MeanOf> modeSeconds, divisionCoins, divisionCoinsPerMinute;
  long long seats = 0;
  for (const SimulatedRound& r : rounds) {
    if (r.document != document) continue;
    ++s.rounds;
    const double minutes = r.seconds / 60.0;
    for (const FighterOutcome& f : r.fighters) {
      ++seats;
      role[f.role].Add(f, minutes);
      roleLevel[{f.role, f.level}].Add(f, minutes);
      roleMode[{f.role, r.mode}].Add(f, minutes);
    }
    modeSeconds[r.mode].Add(r.seconds);
    s.byMode[r.mode].ends[r.end] += 1;
    divisionCoins[r.division].Add(r.coins);
    if (minutes > 0) divisionCoinsPerMinute[r.division].Add(r.coins / minutes);
  }
  // One winner a round.
  if (seats > 0) s.meanWinRate = static_cast<double>(s.rounds) / static_cast<double>(seats);
  for (const auto& [k, t] : role) s.byRole[k] = t.Get();
  for (const auto& [k, t] : roleLevel) s.byRoleLevel[k] = t.Get();
  for (const auto& [k, t] : roleMode) s.byRoleMode[k] = t.Get();
  for (const auto& [k, m] : modeSeconds) s.byMode[k].seconds = m.Get();
  for (const auto& [k, m] : divisionCoins) s.byDivision[k] = {m.Get(), divisionCoinsPerMinute[k].Get()};
  return s;
}

Change Compare(const Estimate& candidate, const Estimate& baseline) {
  Change c;
  c.delta.value = candidate.value - baseline.value;
  c.delta.n = std::min(candidate.n, baseline.n);
  c.delta.se = std::sqrt(candidate.se * candidate.se + baseline.se * baseline.se);
  const double half = kZ95 * c.delta.se;
  c.delta.low = c.delta.value - half;
  c.delta.high = c.delta.value + half;
  // Either side without an interval tells nothing about chance.
  c.significant = candidate.n >= 2 && baseline.n >= 2 && (c.delta.low > 0 || c.delta.high < 0);
  return c;
}

FigureChanges Compare(const FighterFigures& candidate, const FighterFigures& baseline) {
  return {Compare(candidate.winRate, baseline.winRate), Compare(candidate.place, baseline.place),
          Compare(candidate.damagePerMinute, baseline.damagePerMinute),
          Compare(candidate.killsPerMinute, baseline.killsPerMinute)};
}

}  // namespace sim
