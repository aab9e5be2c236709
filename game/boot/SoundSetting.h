#pragma once
// The sound levels of the settings document's "SoundSetting": "BGMVolume" and "EFVolume", and
// "EFXTime", the fewest seconds between two plays of one effect. Each is taken as text and
// read as a number, so "0.5" serves as well as 0.5. One that is missing or no number falls
// back, with a warning, so a thin document still starts with sound; a number outside its
// range is refused with the document (the check registers itself with SettingsValidation).
#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "game/boot/COSDataManager.h"

namespace game {

class SoundSetting {
 public:
  SoundSetting() = delete;

  // The number a "SoundSetting" value reads as; nothing when it is missing or no number.
  static std::optional<float> Number(const ConfigValue& value);
  // "" when every number the document's "SoundSetting" gives is in its range; otherwise the
  // first one outside, named.
  static std::string Check(const engine::Json& document);
};

}  // namespace game
