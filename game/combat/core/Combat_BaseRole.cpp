#include "game/combat/core/Combat_BaseRole.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_BaseRole) {
  type.Base<Combat_BaseOBJ>();
  type.Field("PlayerIndex", &Combat_BaseRole::PlayerIndex);
}

int Combat_BaseRole::GetTeam() const {
  return IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(PlayerIndex)).team;
}

void Combat_BaseRole::Init(int playerindex, bool) { PlayerIndex = playerindex; }

}  // namespace game
