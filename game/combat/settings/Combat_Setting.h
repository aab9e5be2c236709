#pragma once
// The combat settings table, read once from the downloaded settings document's
// "Combat_Setting" member and kept for the process. There is no built-in fallback: a document
// that is missing, unreadable or too short for its readers is refused with one error naming
// the member (SettingsError, also logged).
#include <string>

#include "game/combat/settings/Combat_SettingData.h"

namespace game {

class Combat_Setting {
 public:
  Combat_Setting() = delete;

  // The strongest pushes, jumps and walking the check lets through. Beyond them fighters are
  // thrown, lifted or carried through or over the arena's walls (2 units thick, 12 high) and
  // out of a round that must fell them: at two to three times these, they were.
  static constexpr int kMostForce = 3000;
  static constexpr float kMostJumpForce = 1500;
  static constexpr float kMostMoveSpeed = 12;

  // The table, parsed from the document on first use; the same object every time after.
  static const Combat_settingData& Setting();

  // Reads a settings document as the fight does and checks that every array is as long as
  // its readers index. Throws SettingsError naming `documentName` and the member at fault.
  static Combat_settingData ParseDocument(const std::string& text, const std::string& documentName);
  // The first fault of a table, naming its member ("Combat_Setting.AISetting.LevelRandCount[2]
  // ..."); empty when there is none.
  static std::string Check(const Combat_settingData& setting);

  // Forgets the table (tests start from nothing).
  static void Reset();
};

}  // namespace game
