#pragma once
// What the readers of "GameSetting" need of it beyond its shape, checked when the settings
// document arrives (it registers itself with SettingsValidation): the lists every screen
// indexes are long enough, every entry naming a role or a skill names one that exists, the
// enumerations hold known members, and every count fits what a round can hold.
#include <string>

#include "engine/json/Json.h"

namespace game {

class GameSettingCheck {
 public:
  // The most fighters in a round: the matching board deals their cards side by side across
  // the screen, six to a board.
  static constexpr int kMostFighters = 6;
  // A fighter's skill slots: the match screen has two skill buttons.
  static constexpr int kMostSkillSlots = 2;
  // The modes the start panel offers: 0, 1 and 2.
  static constexpr int kMenuModes = 3;
  // Days of the check-in calendar, each with its reward.
  static constexpr int kCheckInDays = 7;

  // "" when the document's "GameSetting" is fit for its readers; otherwise the first fault,
  // naming the member and the entry.
  static std::string Check(const engine::Json& document);
};

}  // namespace game
