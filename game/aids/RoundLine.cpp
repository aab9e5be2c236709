#include "game/aids/RoundLine.h"

#include <cstdio>
#include <vector>

#include "engine/log/Log.h"
#include "game/data/IOManagerData.h"

namespace game {

std::string RoundLine(const IODataRound& round, int coinsGained, double secondsInArena) {
  const std::vector<IODataSettingMode>& modes = IOManagerData::SettingData().ModeSetting;
  const char* mode = static_cast<size_t>(round.mode) < modes.size()
                         ? TypeGameModeName(modes[static_cast<size_t>(round.mode)].type)
                         : "?";
  const IODataRoundPlayer& human = round.roundPlayer.at(0);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", secondsInArena);
  return engine::Str("mode ", mode, ", place ", human.Rank + 1, " of ", round.roundPlayer.size(), ", damage ",
                     human.damageValue, ", kills ", human.killCount, ", coins ", coinsGained, ", ", seconds, " s");
}

}  // namespace game
