#pragma once
// The seven-day check-in. Its state lives in the player's record: DayCheckCount (days
// counted, the index of today's reward), DayCheckCurrent (the day of the month it was counted
// on, -1 before the first) and DayCheckGeted (today's reward taken).
#include <functional>

namespace game {

class IOToolDayCheck {
 public:
  // Today's day of the month, 1 to 31.
  using DaySource = std::function<int()>;

  IOToolDayCheck() = delete;

  // Moves the calendar on one day when the day of the month has changed (any change counts
  // as one day); called each time the check-in panel is shown.
  static void NextDay();
  // Takes today's reward: a role, or coins.
  static void Check();
  static int GetCurrentDay();
  static bool HaveCheckToday();
  // The seventh day has been reached.
  static bool HaveCheckAll();
  // A reward is there to take: today's is open, or showing the check-in would open a new day's.
  static bool HasRewardWaiting();
  // Today's day of the month, from the day source.
  static int Today();
  // Test aid: NextDay with a random day number from 1 to 99 instead of today's.
  static void GMNextDay();

  // Where today's day of the month comes from; an empty source is the device's local date.
  static void SetDaySource(DaySource source);
  // Runs after a coin reward has been paid, so the start panel can refresh its coin text.
  static std::function<void()> OnCoinRewardPaid;

 private:
  static void AdvanceTo(int day);
};

}  // namespace game
