#pragma once
// One fighter of a round: who it is, its properties for the round and its running state.
#include <string>
#include <vector>

#include "game/data/IODataSetting.h"

namespace game {

struct IODataRoundPlayer {
  std::string playerName;           // "你" for the human
  IODataRoleProperty roleProperty;  // Life already scaled by the mode
  int roleIndex = 0;
  int team = 0;  // the human is always in team 0
  int currentHP = 0;
  int killCount = 0;
  int damageValue = 0;  // dealt to other fighters; the settlement ranks by it
  int div = 0;          // division points
  int roleLevel = 0;
  std::vector<int> skillIndex;  // per skill slot, an index into SkillSetting
  bool isReliving = false;
  float reliveTimer = 0;
  std::vector<float> skillCDTimer;  // per skill slot; 0 means ready
  bool isDead = false;              // out of play, whether or not it will revive
  int Rank = -1;                    // place at the settlement, 0 = best
  int ComboKill = 0;                // kills since the fighter last fell
};

}  // namespace game
