#pragma once
// One round of a balance study as the study keeps it: the case it was played for, each
// fighter's part in it and how it ended. The study's CSV holds one of these a row.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// How a round ended. A last-standing round also ends when the player's seat falls. A round that
// reaches the study's time limit without its mode's end is stopped and kept as "stalled", so a
// settings change that makes rounds endless shows as such.
enum class RoundEnd { LastStanding, PlayerFell, Time, KillTarget, Stalled };

const char* RoundEndName(RoundEnd end);
// false when `name` is none of the names above.
bool ParseRoundEnd(const std::string& name, RoundEnd& out);

struct FighterOutcome {
  int role = 0;
  int level = 0;    // role level
  int aiLevel = 0;  // the bot brain's level
  int team = 0;
  int place = 0;  // 1 for the best
  int damage = 0;
  int kills = 0;
  int deaths = 0;
  bool operator==(const FighterOutcome&) const = default;
};

// Which document of a comparison a round was played with.
enum class StudyDocument { Candidate, Baseline };

struct SimulatedRound {
  StudyDocument document = StudyDocument::Candidate;
  std::uint64_t seed = 0;
  int mode = 0;        // index into the document's modes
  int modeType = 0;    // the mode's rule set
  int division = 0;    // the division the first fighter plays in (0 to 4)
  double seconds = 0;  // from the start countdown's end to the round's end
  RoundEnd end = RoundEnd::Time;
  int coins = 0;                         // what the first fighter's place pays
  std::vector<FighterOutcome> fighters;  // in player-index order; the first is the player's seat
  bool operator==(const SimulatedRound&) const = default;
};

}  // namespace sim
