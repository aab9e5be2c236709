#include "game/progression/IOToolDayCheck.h"

#include <ctime>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolRole.h"

namespace game {

std::function<void()> IOToolDayCheck::OnCoinRewardPaid;

namespace {
int LocalDayOfMonth() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

IOToolDayCheck::DaySource& DaySourceSlot() {
  static IOToolDayCheck::DaySource source = LocalDayOfMonth;
  return source;
}
}  // namespace

void IOToolDayCheck::SetDaySource(DaySource source) { DaySourceSlot() = source ? std::move(source) : LocalDayOfMonth; }

void IOToolDayCheck::NextDay() { AdvanceTo(Today()); }

int IOToolDayCheck::Today() { return DaySourceSlot()(); }

void IOToolDayCheck::GMNextDay() { AdvanceTo(engine::Random::Range(1, 100)); }

void IOToolDayCheck::AdvanceTo(int day) {
  if (HaveCheckAll()) return;
  IODataFrame& d = IOManagerData::CurrentData();
  if (d.DayCheckCurrent() == -1) {
    d.SetDayCheckCurrent(day);
  } else if (day == d.DayCheckCurrent()) {
    return;
  } else {
    d.SetDayCheckCurrent(day);
    d.SetDayCheckCount(d.DayCheckCount() + 1);
  }
  d.SetDayCheckGeted(false);
}

void IOToolDayCheck::Check() {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetDayCheckGeted(true);
  const IODataSettingDayCheck& reward = IOManagerData::GetSettingDayCheckByIndex(d.DayCheckCount());
  if (reward.CheckType == TypeDayCheck::Role) {
    IOToolRole::UnlockRole(reward.value);
  } else {
    IOToolCoin::GetCoin(reward.value);
    if (OnCoinRewardPaid) OnCoinRewardPaid();
  }
}

bool IOToolDayCheck::HasRewardWaiting() {
  const IODataFrame& d = IOManagerData::CurrentData();
  if (!d.DayCheckGeted()) return true;
  return !HaveCheckAll() && d.DayCheckCurrent() != Today();
}

int IOToolDayCheck::GetCurrentDay() { return IOManagerData::CurrentData().DayCheckCount(); }

bool IOToolDayCheck::HaveCheckToday() { return IOManagerData::CurrentData().DayCheckGeted(); }

bool IOToolDayCheck::HaveCheckAll() { return IOManagerData::CurrentData().DayCheckCount() > 5; }

ARENA_PROCESS_RESET("the check-in calendar") {
  IOToolDayCheck::SetDaySource({});
  IOToolDayCheck::OnCoinRewardPaid = nullptr;
}

}  // namespace game
