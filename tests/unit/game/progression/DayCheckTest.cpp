/*
 * Plays the seven-day check-in against a day number that each case sets by hand. OpenOn writes the
 * number and calls NextDay, which compares it with the day in the player record and may move the
 * count; Check then pays the reward of the current count. Results are read from the record and
 * from the fixture's message pop-up. Opening has to come before checking, because a changed day
 * alone moves nothing.
 */
#include <gtest/gtest.h>

#include "game/data/IOManagerData.h"
#include "game/progression/IOToolDayCheck.h"
#include "tests/support/GameDataTest.h"

namespace {

using game::IOManagerData;
using game::IOToolDayCheck;

class DayCheck : public testing_support::GameDataTest {
 protected:
  DayCheck() {
    // The lambda reads today at each call, so a later write to today takes effect without setting
    // the source again.
    IOToolDayCheck::SetDaySource([this] { return today; });
  }
  // Opening the check-in panel on a day of the month.
  void OpenOn(int day) {
    today = day;
    IOToolDayCheck::NextDay();
  }
  int today = 1;
};

TEST_F(DayCheck, NewPlayerTakesTheFirstDaysCoins) {
  int refreshed = 0;
  IOToolDayCheck::OnCoinRewardPaid = [&] { ++refreshed; };
  OpenOn(5);
  EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), 0);
  EXPECT_FALSE(IOToolDayCheck::HaveCheckToday());
  // The record keeps the day of the month, here 5, while GetCurrentDay counts check-in days from
  // zero.
  EXPECT_EQ(IOManagerData::CurrentData().DayCheckCurrent(), 5);
  IOToolDayCheck::Check();
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 300);
  EXPECT_EQ(message_->lastKind, game::TypeMessage::Coin);
  EXPECT_EQ(message_->lastValue, 300);
  EXPECT_EQ(refreshed, 1);
  OpenOn(5);
  EXPECT_TRUE(IOToolDayCheck::HaveCheckToday());
  EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), 0);
  // Every step was written at once.
  Restart();
  EXPECT_TRUE(IOToolDayCheck::HaveCheckToday());
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 300);
}

TEST_F(DayCheck, AnyChangeOfTheDayOfTheMonthIsOneDay) {
  struct Step {
    int day;
    bool take;  // take the reward after opening
    int count, current;
    bool taken;
  };
  // Rows share one record, so their order matters: after day 5, day 9 raises the count from 0 to 1
  // and clears the taken flag.
  const Step steps[] = {
      {5, true, 0, 5, true},                             // first opening
      {9, false, 1, 9, false},                           // four days later: one day on
      {9, true, 1, 9, true},                             // same day again
      {30, false, 2, 30, false}, {2, true, 3, 2, true},  // into the next month
      {2, false, 3, 2, true},                            // the same day number a month later is the same day
      {31, false, 4, 31, false},
  };
  for (const Step& s : steps) {
    OpenOn(s.day);
    if (s.take) IOToolDayCheck::Check();
    EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), s.count) << "day " << s.day;
    EXPECT_EQ(IOManagerData::CurrentData().DayCheckCurrent(), s.current) << "day " << s.day;
    EXPECT_EQ(IOToolDayCheck::HaveCheckToday(), s.taken) << "day " << s.day;
  }
}

TEST_F(DayCheck, ThirdDayUnlocksTheCheckInRole) {
  // No reward is taken on days 1 and 2, yet the count still goes 0, 1, 2.
  for (int day : {1, 2, 3}) OpenOn(day);
  ASSERT_EQ(IOToolDayCheck::GetCurrentDay(), 2);
  IOToolDayCheck::Check();
  EXPECT_TRUE(IOManagerData::CurrentData().RoleData()[6].isUnlock);
  EXPECT_EQ(message_->lastKind, game::TypeMessage::RoleUnlock);
  EXPECT_EQ(message_->lastText, "金属大师");
  // The third reward is a role, and the two skipped coin rewards are not paid later.
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), 0);
}

TEST_F(DayCheck, AfterTheSeventhRewardNothingMoves) {
  int coins = 0;
  // The zero is the role day; the sum is 7800 coins.
  const int rewards[] = {300, 500, 0, 1000, 2000, 2000, 2000};
  for (int day = 1; day <= 7; ++day) {
    OpenOn(day);
    EXPECT_EQ(IOToolDayCheck::HaveCheckAll(), day == 7) << day;  // the seventh day counts as reached
    EXPECT_FALSE(IOToolDayCheck::HaveCheckToday()) << day;
    IOToolDayCheck::Check();
    coins += rewards[day - 1];
  }
  EXPECT_TRUE(IOToolDayCheck::HaveCheckAll());
  EXPECT_EQ(IOManagerData::CurrentData().Coin(), coins);
  for (int day : {8, 9, 20}) {
    OpenOn(day);
    EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), 6);
    EXPECT_EQ(IOManagerData::CurrentData().DayCheckCurrent(), 7);
    EXPECT_TRUE(IOToolDayCheck::HaveCheckToday());
  }
}

TEST_F(DayCheck, WithoutOpeningThePanelTheDayStays) {
  OpenOn(3);
  IOToolDayCheck::Check();
  today = 4;  // a new day, but the panel is not shown
  EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), 0);
  EXPECT_TRUE(IOToolDayCheck::HaveCheckToday());
}

TEST_F(DayCheck, TestAidAdvancesLikeANewDay) {
  OpenOn(0);  // a day number GMNextDay never draws
  IOToolDayCheck::Check();
  // The stored day is 0 and the draw is 1 to 99, so the two always differ and the count must move
  // to 1.
  IOToolDayCheck::GMNextDay();
  int drawn = IOManagerData::CurrentData().DayCheckCurrent();
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 99);
  EXPECT_EQ(IOToolDayCheck::GetCurrentDay(), 1);
  EXPECT_FALSE(IOToolDayCheck::HaveCheckToday());
}

}  // namespace
