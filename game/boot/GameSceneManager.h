#pragma once
// The scene switcher on "Main": the game's four scenes by their logical names.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class GameSceneManager : public engine::Component {
 public:
  struct SceneEntry {
    std::string logicalName;
    std::string sceneName;
    // Runs each time a load of this entry has completed. The script binding fills it for
    // "Start" (the start panel's script) and "End" (the end panel's script).
    std::function<void()> whenLoaded;
  };

  static GameSceneManager* Instance();

  // The scene table: "Start", "Match", "Game", "End".
  static std::vector<SceneEntry>& SceneTable();
  // Sets the completion action of a table entry; false when the name is not in the table.
  static bool SetWhenLoaded(const std::string& logicalName, std::function<void()> action);

  // Loads the scene of a table entry in single mode and attaches its completion action; a
  // name outside the table (names are compared exactly) does nothing.
  void LoadScene(const std::string& name);
};

}  // namespace game
