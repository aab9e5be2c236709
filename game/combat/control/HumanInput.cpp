#include "game/combat/control/HumanInput.h"

#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

bool HumanInput::Accepted() {
  const IODataRound* round = IOManagerData::RoundData.get();
  return round && round->GameState == IOGameState::Gaming && !round->roundPlayer.empty() &&
         !round->roundPlayer[0].isReliving;
}

}  // namespace game
