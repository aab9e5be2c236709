#pragma once
// A fighter: one round player (Part of the round record) embodied in the arena. Its team is
// the round player's; player 0 is always the human.
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Combat_BaseRole : public Combat_BaseOBJ {
 public:
  // Index of the fighter's round player in the round record.
  int PlayerIndex = 0;

  int GetTeam() const override;
  Combat_OBJType GetOBJType() const override { return Combat_OBJType::Role; }
  virtual void Init(int playerindex, bool isPlayer);
};

}  // namespace game
