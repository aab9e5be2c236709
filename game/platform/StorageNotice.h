#pragma once
// What storage has to tell the player: a damaged store the facade moved aside to start a fresh
// one, or a saved record that cannot be read for now. The message pop-up shows each once; the
// pop-up is an interface widget above this area, so it installs the way to show it, and a
// notice posted while no scene has a pop-up waits for the first one that does.
#include <functional>
#include <optional>
#include <string>

namespace game {

class StorageNotice {
 public:
  // Shows `text` now when the live scene has a pop-up, or keeps it for the next one.
  static void Post(const std::string& text);
  // The notice still waiting, taken (the pop-up asks when a scene with it has loaded).
  static std::optional<std::string> Take();
  // Installed by the pop-up: shows the text and gives true, or gives false when the live scene
  // has no pop-up.
  static std::function<bool(const std::string&)>& Shower();
};

}  // namespace game
