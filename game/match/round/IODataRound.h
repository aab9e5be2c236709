#pragma once
// The round being played: its mode, its fighters (list position = player index, 0 = the
// human), its phase, the time left and the floating health bars over the bots.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/match/round/IODataRoundPlayer.h"
#include "game/match/round/IOGameState.h"

namespace game {

struct IODataRound {
  int mode = 0;  // index into ModeSetting
  // Which round of the run this is, from 1: with the run's seed it decides every draw of the
  // round (a replay gives the number it recorded).
  int number = 0;
  std::vector<IODataRoundPlayer> roundPlayer;
  IOGameState GameState = IOGameState::StartCount;
  float ModeTimer = 0;  // seconds left; counted down only in the timed modes
  // The bar object over each fighter; every player index has an entry, empty until a bar is made.
  std::map<int, engine::ObjectRef<engine::GameObject>> HPBars;
};

}  // namespace game
