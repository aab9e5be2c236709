/*
 * Resolves a role's skill slot to its settings entry and compares that entry's UnlockLevel with
 * the saved role level; a role or slot out of range throws at the checked lookups.
 */
#include "game/progression/IOToolSkill.h"

#include "game/data/IOManagerData.h"

namespace game {

const IODataSettingSkill& IOToolSkill::GetSkillSettingData(int roleIndex, int roleSkillIndex) {
  const IODataSettingRole& role = IOManagerData::GetSettingRoleByIndex(roleIndex);
  return IOManagerData::GetSettingSkillByIndex(role.SkillTypeIndexes.at(static_cast<size_t>(roleSkillIndex)));
}

bool IOToolSkill::isSkillUnlock(int roleIndex, int roleSkillIndex) {
  const int level = IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(roleIndex)).level;
  return level >= GetSkillSettingData(roleIndex, roleSkillIndex).UnlockLevel;
}

}  // namespace game
