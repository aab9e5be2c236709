#pragma once
// Records the game keeps as JSON text in local storage.
#include <string>

#include "game/platform/PlayerPrefsManager.h"

namespace game {

// The storage facade; a scene without "Main" and its PlayerPrefsManager is a setup fault.
PlayerPrefsManager& RequirePrefs();

// A stored record that cannot be read is not thrown away: its text goes under key + ".corrupt"
// (the next free one of key.corrupt, key.corrupt.2, key.corrupt.3, ...) and the fault is
// logged, before a fresh record takes the key.
void KeepUnreadableStoredText(const std::string& key, const std::string& text, const std::string& fault);

}  // namespace game
