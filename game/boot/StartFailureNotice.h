#pragma once
// What the player sees when the start cannot go on to the menu (a settings document the game
// cannot use): a screen saying so, with the fault below it for whoever runs the game, in
// place of a menu that would lead nowhere.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class StartFailureNotice {
 public:
  // The player's line at the top of the notice.
  static constexpr const char* kMessage = "游戏配置有误，暂时无法开始游戏，请稍后再试。";

  // Covers the current scene's "Canvas" (made when there is none) with the notice; `detail`
  // is the fault, shown in smaller writing and broken into lines at spaces.
  static engine::GameObject* Show(const std::string& detail);
  // `text` broken at spaces into lines of at most `width` bytes (a longer word stays whole).
  static std::string Wrap(const std::string& text, std::size_t width);
};

}  // namespace game
