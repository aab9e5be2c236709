#include "game/progression/IOToolRole.h"

#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/data/RoleArithmetic.h"
#include "game/progression/Announce.h"

namespace game {

namespace {
int PropertyAtLevel(int base, float percent, int level) {
  return RoleArithmetic::PropertyAtLevel(base, percent, IOManagerData::SettingData().MulRoleLevelProperty, level);
}

// base + trunc(mul * base * steps); like the properties it stops at the ends of an int.
int Price(int base, float mul, int steps) {
  return engine::Mathf::AddClamped(
      base, engine::Mathf::TruncToInt(mul * static_cast<float>(base) * static_cast<float>(steps)));
}
}  // namespace

int IOToolRole::GetPropertyLife(int roleIndex, int roleLevel) {
  return PropertyAtLevel(IOManagerData::SettingData().BasicRoleProperty.Life,
                         IOManagerData::GetSettingRoleByIndex(roleIndex).PropertyPercent.LifePer, roleLevel);
}

int IOToolRole::GetPropertyAttack(int roleIndex, int roleLevel) {
  return PropertyAtLevel(IOManagerData::SettingData().BasicRoleProperty.Attack,
                         IOManagerData::GetSettingRoleByIndex(roleIndex).PropertyPercent.AttackPer, roleLevel);
}

int IOToolRole::GetPropertyDefense(int roleIndex, int roleLevel) {
  return PropertyAtLevel(IOManagerData::SettingData().BasicRoleProperty.Defense,
                         IOManagerData::GetSettingRoleByIndex(roleIndex).PropertyPercent.DefensePer, roleLevel);
}

int IOToolRole::GetUnlockCoin(int index) {
  const IODatasetting& s = IOManagerData::SettingData();
  return Price(s.BasicUnlockCoin, s.MulUnlockCoin, index);
}

int IOToolRole::GetUpGradeCoin(int level) {
  const IODatasetting& s = IOManagerData::SettingData();
  return Price(s.BasicUpGradeCoin, s.MulUpGradeCoin, level);
}

void IOToolRole::UnlockRole(int index) {
  IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(index)).isUnlock = true;
  Announce(TypeMessage::RoleUnlock, 0, IOManagerData::GetSettingRoleByIndex(index).Name);
  IOManagerData::SaveData();
}

void IOToolRole::UpgradeLevel(int index) {
  IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(index)).level += 1;
  Announce(TypeMessage::RoleUpgrade, 0, IOManagerData::GetSettingRoleByIndex(index).Name);
  IOManagerData::SaveData();
}

void IOToolRole::ChangeRole(int index) { IOManagerData::CurrentData().SetCurrentRoleIndex(index); }

}  // namespace game
