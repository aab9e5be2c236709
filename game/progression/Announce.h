#pragma once
// Gains and losses are announced by the message pop-up of the current scene, when it has one.
#include <string>

#include "game/progression/TypeMessage.h"
#include "game/ui/common/UIIOMessagePanel.h"

namespace game {

inline void Announce(TypeMessage kind, int value, const std::string& text) {
  if (auto* p = UIIOMessagePanel::Instance()) p->ShowMessage(kind, value, text);
}

}  // namespace game
