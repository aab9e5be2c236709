#pragma once
// The line a played round is told in by --autoplay, --replay and the drive's print-round:
// "mode SingleTimer, place 3 of 6, damage 1664, kills 1, coins 250, 125.9 s" (the mode, the
// human's place, damage and kills, the coins the round paid, the seconds in the arena).
#include <string>

#include "game/match/round/IODataRound.h"

namespace game {

// Of a settled round: `coinsGained` since the round began, `secondsInArena` from the arena's
// opening to the end screen's.
std::string RoundLine(const IODataRound& round, int coinsGained, double secondsInArena);

}  // namespace game
