#pragma once
// Gains and losses are announced by the message pop-up of the current scene, when it has one.
// The pop-up is an interface widget above these rules, so it installs the announcer; until it
// does (or in a scene without one) an announcement shows nothing.
#include <functional>
#include <string>

#include "game/progression/TypeMessage.h"

namespace game {

using Announcer = std::function<void(TypeMessage kind, int value, const std::string& text)>;

inline Announcer& CurrentAnnouncer() {
  static Announcer announcer;
  return announcer;
}

inline void Announce(TypeMessage kind, int value, const std::string& text) {
  if (const Announcer& a = CurrentAnnouncer()) a(kind, value, text);
}

}  // namespace game
