#include "game/data/IODataFrame.h"

#include "game/data/IOManagerData.h"

namespace game {

IODataCombatRecord::IODataCombatRecord() : IODataCombatRecord(IOManagerData::ModeCount()) {}

template <class T>
void IODataFrame::Set(T& field, T value) {
  field = std::move(value);
  IOManagerData::SaveData();
}

void IODataFrame::SetDivision(int v) { Set(division, v); }
void IODataFrame::SetCoin(int v) { Set(coin, v); }
void IODataFrame::SetDayCheckCount(int v) { Set(dayCheckCount, v); }
void IODataFrame::SetDayCheckCurrent(int v) { Set(dayCheckCurrent, v); }
void IODataFrame::SetDayCheckGeted(bool v) { Set(dayCheckGeted, v); }
void IODataFrame::SetCurrentRoleIndex(int v) { Set(currentRoleIndex, v); }
void IODataFrame::SetRoleData(std::vector<IODataRole> v) { Set(roleData, std::move(v)); }
void IODataFrame::SetCombatRecordData(IODataCombatRecord v) { Set(combatRecordData, std::move(v)); }

}  // namespace game
