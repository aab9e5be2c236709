#include "game/progression/IOToolCoin.h"

#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/progression/Announce.h"

namespace game {

void IOToolCoin::GetCoin(int value) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(engine::Mathf::AddClamped(d.Coin(), value));
  Announce(TypeMessage::Coin, value, "");
}

void IOToolCoin::MinusCoin(int value) {
  IODataFrame& d = IOManagerData::CurrentData();
  d.SetCoin(engine::Mathf::SubtractClamped(d.Coin(), value));
}

}  // namespace game
