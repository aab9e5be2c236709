#pragma once
#include "game/data/IODataSetting.h"

namespace game {

// Which of a role's skills its level unlocks. Skill slot s of a role is the settings skill
// whose index is entry s of the role's SkillTypeIndexes.
class IOToolSkill {
 public:
  IOToolSkill() = delete;
  static const IODataSettingSkill& GetSkillSettingData(int roleIndex, int roleSkillIndex);
  // The role's saved level has reached the skill's UnlockLevel.
  static bool isSkillUnlock(int roleIndex, int roleSkillIndex);
};

}  // namespace game
