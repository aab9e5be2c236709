#pragma once
// The player's saved record: coins, division points, check-in progress, the chosen role, the
// state of every role and the fight records. Setting a property writes the held record.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct IODataRole {
  bool isUnlock = false;
  int level = 0;

  bool operator==(const IODataRole&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("isUnlock", s.isUnlock);
    v("level", s.level);
  }
};

struct IODataCombatRecord {
  int RoundCount = 0;                   // rounds finished, all modes together
  std::vector<int> modeCombatCount;     // per mode number
  std::vector<int> modeCombatWinCount;  // per mode number

  // Both counts sized to the settings' modes, all zero (empty while there are no settings).
  IODataCombatRecord();
  // Both counts sized to the number of modes, all zero.
  explicit IODataCombatRecord(std::size_t modeCount) : modeCombatCount(modeCount), modeCombatWinCount(modeCount) {}
  bool operator==(const IODataCombatRecord&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("RoundCount", s.RoundCount);
    v("modeCombatCount", s.modeCombatCount);
    v("modeCombatWinCount", s.modeCombatWinCount);
  }
};

class IODataFrame {
 public:
  // The most rounds, wins and division points a record keeps: far past any player's, and far
  // enough below an int's end that the settlement and the round setup can add to them.
  static constexpr int kMostCount = 1000000000;

  IODataFrame() = default;

  int Division() const { return division; }
  void SetDivision(int v);
  int Coin() const { return coin; }
  void SetCoin(int v);
  int DayCheckCount() const { return dayCheckCount; }
  void SetDayCheckCount(int v);
  // Day of the month the current check-in day was counted on; -1 before the first.
  int DayCheckCurrent() const { return dayCheckCurrent; }
  void SetDayCheckCurrent(int v);
  bool DayCheckGeted() const { return dayCheckGeted; }
  void SetDayCheckGeted(bool v);
  int CurrentRoleIndex() const { return currentRoleIndex; }
  void SetCurrentRoleIndex(int v);
  // Changing an entry in place does not write; the role rules write after they change one.
  std::vector<IODataRole>& RoleData() { return roleData; }
  const std::vector<IODataRole>& RoleData() const { return roleData; }
  void SetRoleData(std::vector<IODataRole> v);
  IODataCombatRecord& CombatRecordData() { return combatRecordData; }
  const IODataCombatRecord& CombatRecordData() const { return combatRecordData; }
  void SetCombatRecordData(IODataCombatRecord v);

  // Brings every number a reader adds to or indexes by into its range, for a record read back
  // from storage that an older game, an edit or damage left outside: division points, coins
  // and fight counts from 0 (wins at most the rounds of their mode), role levels within the
  // `roleLevels` of the settings, the check-in count within its `checkInDays` (a count past
  // the last day is the last day, taken). Writes nothing; returns one line per field changed.
  std::vector<std::string> KeepInRanges(int roleLevels, int checkInDays);

  bool operator==(const IODataFrame&) const = default;
  // The stored form: these members in this order.
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("Division", s.division);
    v("Coin", s.coin);
    v("DayCheckCount", s.dayCheckCount);
    v("DayCheckCurrent", s.dayCheckCurrent);
    v("DayCheckGeted", s.dayCheckGeted);
    v("CurrentRoleIndex", s.currentRoleIndex);
    v("RoleData", s.roleData);
    v("CombatRecordData", s.combatRecordData);
  }

 private:
  friend class IOManagerData;  // builds new records without writing on every member
  // Stores a property's value and writes the held record.
  template <class T>
  void Set(T& field, T value);
  int division = 0;
  int coin = 0;
  int dayCheckCount = 0;
  int dayCheckCurrent = 0;
  bool dayCheckGeted = false;
  int currentRoleIndex = 0;
  std::vector<IODataRole> roleData;
  IODataCombatRecord combatRecordData;
};

}  // namespace game
