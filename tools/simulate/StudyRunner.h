#pragma once
// Plays a study's rounds headless, in this process: the game's own arena, rules and bot brain,
// with every fighter on the bot brain and no screen, sound device or configuration server. A
// round is decided by its seed and its case alone, so which process plays it, and what it
// played before, does not change it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SimulatedRound.h"

namespace sim {

// What a round is played for: the mode, and the role, role level and division of the player's
// seat. The other seats are drawn as the game draws bots, from the seat's division.
struct StudyCase {
  int mode = 0, role = 0, level = 0, division = 0;
  bool operator==(const StudyCase&) const = default;
};

// The rounds of a study: the cases in a fixed order, and round i of the study plays case
// i mod (number of cases) with seed firstSeed + i.
struct StudyPlan {
  std::vector<int> modes, roles, levels, divisions;
  std::uint64_t firstSeed = 1;
  long long rounds = 2000;
  // Game seconds after which a round that has not ended is stopped as stalled, beyond a timed
  // mode's own time.
  double stallSeconds = 600;

  std::vector<StudyCase> Cases() const;
  StudyCase CaseOf(long long round) const;
  std::uint64_t SeedOf(long long round) const { return firstSeed + static_cast<std::uint64_t>(round); }
};

class StudyRunner {
 public:
  // `assetsDir` holds the game's assets; `dataDir` is a folder of this runner's own, for the
  // record the rounds write.
  StudyRunner(std::string assetsDir, std::string dataDir);
  ~StudyRunner();
  StudyRunner(const StudyRunner&) = delete;
  StudyRunner& operator=(const StudyRunner&) = delete;

  // Plays one round with `document`, a settings document that passed the game's checks: the
  // first round of a run seeded with `seed`. The application it is played in is kept for the
  // next round of the same document (a round of a run inherits nothing from the one before,
  // which spares the loading of the assets each time).
  SimulatedRound Play(const std::string& document, const StudyCase& c, std::uint64_t seed, double stallSeconds,
                      StudyDocument which);

 private:
  class Session;
  std::string assetsDir_, dataDir_;
  std::unique_ptr<Session> session_;
  std::string sessionDocument_;
};

}  // namespace sim
