#include "game/aids/DebugAids.h"

#include <exception>

#include "engine/log/Log.h"
#include "game/aids/FightFigures.h"
#include "game/combat/settings/Combat_SettingData.h"
#include "game/data/IODataSetting.h"
#include "game/progression/IOToolDayCheck.h"

namespace game {

bool RunDebugAid(const std::string& name) {
  try {
    if (name == "EditorJsonFormat") {
      // Each logs its reference part of the settings document itself.
      IODataSetting::EditorJsonFormat();
      Combat_SettingData::EditorJsonFormat();
      return true;
    }
    if (name == "GMNextDay") {
      // Moves the check-in calendar on as a new day would; it needs the settings document.
      IOToolDayCheck::GMNextDay();
      engine::Log::Info("GMNextDay: the check-in calendar moved on");
      return true;
    }
    if (name == "FightFigures") {
      FightFigures::Install();
      return true;
    }
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Str("--debug ", name, " could not run: ", e.what()));
    return false;
  }
  engine::Log::Error(engine::Str("--debug ", name, ": no such development aid"));
  return false;
}

}  // namespace game
