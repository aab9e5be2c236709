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
  // Each unreadable text gets a key of its own, so a later one never overwrites an earlier
  // backup: key.corrupt, then key.corrupt.2, key.corrupt.3, ... An empty text is never kept,
  // so an empty key is a free one.
  PlayerPrefsManager& prefs = RequirePrefs();
  std::string backup = key + ".corrupt";
  for (int n = 2; !prefs.GetString(backup).empty(); ++n) backup = key + ".corrupt." + std::to_string(n);
  prefs.SetString(backup, text);
  engine::Log::Error(engine::Str("Stored ", key, " cannot be read (", fault, "); its text is kept under ", backup,
                                 " and a new record starts"));
}

}  // namespace game
