#pragma once
// The scene switcher on "Main": the game's four scenes by their logical names.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class GameSceneManager : public engine::Component {
 public:
  struct SceneEntry {
    std::string logicalName;
    std::string sceneName;
    // Raised each time a load of this entry has completed. The script binding listens on
    // "Start" (the start panel's script) and "End" (the end panel's script), and the trap
    // panels on "Start".
    engine::Event<> whenLoaded;
  };

  static GameSceneManager* Instance();

  // The scene table: "Start", "Match", "Game", "End".
  static std::vector<SceneEntry>& SceneTable();
  // The completion event of a table entry; null when the name is not in the table.
  static engine::Event<>* WhenLoaded(const std::string& logicalName);
  // Raised when a load of a table entry is asked, before the old scene goes: between one
  // screen's work and the next one's (the saved record, while storage could not read it, is
  // asked for again there).
  static engine::Event<>& WhenSwitching();

  // Loads the scene of a table entry in single mode and attaches its completion action; a
  // name outside the table (names are compared exactly) does nothing.
  void LoadScene(const std::string& name);
};

}  // namespace game
