#include "game/boot/SoundSetting.h"

#include <cstdlib>

#include "game/boot/SettingsRange.h"
#include "game/boot/SettingsValidation.h"

namespace game {

std::optional<float> SoundSetting::Number(const ConfigValue& value) {
  const std::string text = value.ToText();
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const float number = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return number;
}

std::string SoundSetting::Check(const engine::Json& document) {
  const engine::Json& sound = document["SoundSetting"];
  if (!sound.is_object()) return "";
  // What the start reads: nothing for a key that is missing or no number.
  auto read = [&](const char* key) {
    return sound.contains(key) ? Number(COSDataManager::CovertJsonData(sound[key])) : std::nullopt;
  };
  SettingsRange r("SoundSetting.");
  for (const char* key : {"BGMVolume", "EFVolume"})
    if (std::optional<float> v = read(key)) r.Of(key, *v, 0.0f, 1.0f, "a volume from 0 to 1");
  // Past a minute an effect is heard once a round at most.
  if (std::optional<float> v = read("EFXTime"))
    r.Of("EFXTime", *v, 0.0f, 60.0f, "the fewest seconds between two plays of one effect");
  return r.fault();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    SettingsValidation::Game().RegisterOptional("SoundSetting", &SoundSetting::Check);
}  // namespace

}  // namespace game
