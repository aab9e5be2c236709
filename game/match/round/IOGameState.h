#pragma once

namespace game {

// Phase of a round.
enum class IOGameState {
  StartCount = 0,  // the start countdown runs; nothing in the match reacts
  Gaming = 1,      // the match runs
  GameOver = 2,    // the round has ended
};

}  // namespace game
