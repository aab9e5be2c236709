#include "game/data/StoredText.h"

#include <stdexcept>

#include "engine/log/Log.h"

namespace game {

PlayerPrefsManager& RequirePrefs() {
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  if (!prefs)
    throw std::logic_error("no PlayerPrefsManager on the object \"Main\": the saved records cannot be reached");
  return *prefs;
}

void KeepUnreadableStoredText(const std::string& key, const std::string& text, const std::string& fault) {
  const std::string backup = key + ".corrupt";
  RequirePrefs().SetString(backup, text);
  engine::Log::Error(engine::Str("Stored ", key, " cannot be read (", fault, "); its text is kept under ", backup,
                                 " and a new record starts"));
}

}  // namespace game
