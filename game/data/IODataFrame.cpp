#include "game/data/IODataFrame.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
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

std::vector<std::string> IODataFrame::KeepInRanges(int roleLevels, int checkInDays) {
  std::vector<std::string> repaired;
  auto keep = [&](const std::string& name, int& field, int low, int high) {
    if (low <= field && field <= high) return false;
    const int read = std::clamp(field, low, high);
    repaired.push_back(engine::Str(name, " is ", field, ", outside ", low, " to ", high, "; read as ", read));
    field = read;
    return true;
  };
  keep("Division", division, 0, kMostCount);
  keep("Coin", coin, 0, std::numeric_limits<int>::max());
  // Past the last day the calendar is over: its last reward counts as taken.
  if (keep("DayCheckCount", dayCheckCount, 0, checkInDays - 1) && dayCheckCount == checkInDays - 1)
    dayCheckGeted = true;
  // Settings without levels (which their check refuses) leave every role at level 0.
  const int topLevel = std::max(roleLevels - 1, 0);
  for (size_t i = 0; i < roleData.size(); ++i)
    keep(engine::Str("RoleData[", i, "].level"), roleData[i].level, 0, topLevel);
  IODataCombatRecord& r = combatRecordData;
  keep("CombatRecordData.RoundCount", r.RoundCount, 0, kMostCount);
  for (size_t m = 0; m < r.modeCombatCount.size(); ++m)
    keep(engine::Str("CombatRecordData.modeCombatCount[", m, "]"), r.modeCombatCount[m], 0, kMostCount);
  for (size_t m = 0; m < r.modeCombatWinCount.size(); ++m)
    keep(engine::Str("CombatRecordData.modeCombatWinCount[", m, "]"), r.modeCombatWinCount[m], 0,
         m < r.modeCombatCount.size() ? r.modeCombatCount[m] : kMostCount);
  return repaired;
}

}  // namespace game
