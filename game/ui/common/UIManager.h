#pragma once
// The interface manager the scripts and interface controls open panels through, by name: the
// four scene names go to that scene, the trap names open that trap panel of the current scene.
#include <string>

namespace game {

class UIManager {
 public:
  UIManager() = delete;

  // "Start", "Match", "Game", "End": loads that scene through the scene switcher.
  // "Trap1", "Trap2", "Trap3": opens the trap panel of that name under the current "Canvas",
  // with no close callback. Any other name (compared exactly) is logged and does nothing.
  static void ShowPanel(const std::string& scenename);
};

}  // namespace game
