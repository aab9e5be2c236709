#pragma once
// What the readers of "GameSetting" need of it beyond its shape, checked when the settings
// document arrives (it registers itself with SettingsValidation): every number lies in a
// range a round can be played with, the lists every screen indexes are long enough, every
// entry naming a role or a skill names one that exists, the enumerations hold members the
// game has rules for, and every fighter can fell every other within a round.
#include <string>

#include "engine/json/Json.h"

namespace game {

class GameSettingCheck {
 public:
  // The most fighters in a round: the matching board deals their cards side by side across
  // the screen, six to a board. The fewest: the human and one bot.
  static constexpr int kMostFighters = 6;
  static constexpr int kFewestFighters = 2;
  // A fighter's skill slots: the match screen has two skill buttons.
  static constexpr int kMostSkillSlots = 2;
  // The modes the start panel offers: 0, 1 and 2.
  static constexpr int kMenuModes = 3;
  // Days of the check-in calendar, each with its reward.
  static constexpr int kCheckInDays = 7;
  // The longest a timed round, a revival or a cool-down may last: the mode clock shows
  // minutes and seconds within the hour.
  static constexpr int kLongestRoundSeconds = 3599;
  // The highest kill target: the reference asks 8; a hundred is about an hour's fighting.
  static constexpr int kMostKills = 100;
  // Where a round must fell fighters, the weakest blow fells the toughest fighter within
  // this many (the reference takes 20 to 65).
  static constexpr int kMostBlowsToFell = 1000;

  // "" when the document's "GameSetting" is fit for its readers; otherwise the first fault,
  // naming the member and the entry.
  static std::string Check(const engine::Json& document);
};

}  // namespace game
