#pragma once
// An arena NPC (soldier, vehicle, tower): its own team, life and strike value.
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Combat_BaseNPC : public Combat_BaseOBJ {
 public:
  int Team = 0;
  int MaxHP = 0;
  int CurrentHP = 0;
  int AttackValue = 0;  // damage of its hits

  bool IsDead() const override { return CurrentHP <= 0; }
  int GetTeam() const override { return Team; }
  Combat_OBJType GetOBJType() const override { return Combat_OBJType::NPC; }
  // Called by the NPC on itself when it is created.
  virtual void Init() = 0;
  // Creation runs Init.
  void Awake() override { Init(); }
};

}  // namespace game
