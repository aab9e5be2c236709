#include "game/progression/IOToolDiv.h"

#include "game/data/IOManagerData.h"
#include "game/progression/Announce.h"

namespace game {

void IOToolDiv::UpgradeDiv() {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetDivision(d.Division() + 1);
  Announce(TypeMessage::UpDiv, 0, "");
}

void IOToolDiv::DegradeDiv() {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetDivision(d.Division() - 1);
  if (d.Division() <= 0) d.SetDivision(0);
  Announce(TypeMessage::DeDiv, 0, "");
}

TypeDiv IOToolDiv::GetDivType(int div) {
  if (div < 5) return TypeDiv::青铜;
  if (div < 10) return TypeDiv::白银;
  if (div < 15) return TypeDiv::黄金;
  if (div < 20) return TypeDiv::星耀;
  return TypeDiv::王者;
}

int IOToolDiv::GetDivStarCount(int div) {
  if (div < 5) return div + 1;
  if (div < 10) return div - 4;
  if (div < 15) return div - 9;
  if (div < 20) return div - 14;
  return div - 19;
}

float IOToolDiv::GetDivPercent(float div) {
  if (div < 5) return (div + 1) / 5;
  if (div < 10) return (div - 5 + 1) / 5;
  if (div < 15) return (div - 10 + 1) / 5;
  if (div < 20) return (div - 15 + 1) / 5;
  return 1;
}

std::string IOToolDiv::TransDivTypeName(TypeDiv type) {
  switch (type) {
    case TypeDiv::青铜:
      return "青铜";
    case TypeDiv::白银:
      return "白银";
    case TypeDiv::黄金:
      return "黄金";
    case TypeDiv::星耀:
      return "星耀";
    case TypeDiv::王者:
      return "王者";
  }
  return "--";
}

TypeDiv IOToolDiv::GetNextDiv(int cdiv) { return GetDivType(cdiv - GetDivStarCount(cdiv) + 6); }

TypeDiv IOToolDiv::GetLastDiv(int cdiv) { return GetDivType(cdiv - GetDivStarCount(cdiv) - 1); }

}  // namespace game
