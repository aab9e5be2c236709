#include "game/progression/IOToolCoin.h"

#include "game/data/IOManagerData.h"
#include "game/progression/Announce.h"

namespace game {

void IOToolCoin::GetCoin(int value) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(d.Coin() + value);
  Announce(TypeMessage::Coin, value, "");
}

void IOToolCoin::MinusCoin(int value) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(d.Coin() - value);
}

}  // namespace game
