#pragma once
// What the referee shows on the match screen. The HUD sits above the match rules, so it fills
// this table when its code starts (as the host adapters fill the start-up chain's steps); an
// entry left empty shows nothing, and each entry does nothing when the scene lacks its widget.
#include <functional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct IODataRoundPlayer;

struct MatchScreen {
  std::function<void(float fraction)> hpBar;  // the human's life bar
  std::function<void(int count)> killCount;
  std::function<void(int slot, float seconds, bool finished)> skillCD;
  std::function<void(int slot, float seconds)> useSkill;
  std::function<void()> roundOver;
  std::function<void(float seconds)> relive;  // the human fell and revives in `seconds`
  std::function<void(float seconds)> reliveTimer;
  std::function<void()> reliveHide;
  std::function<void(const std::string& text)> modeText;
  std::function<void()> modeHide;
  std::function<void(const IODataRoundPlayer& killer, const IODataRoundPlayer& fallen)> killCue;
  std::function<void(const std::string& text, engine::Vector3 worldPos)> flyText;
  // A floating bar made from its template: who it names, whom it follows, whether a friend.
  std::function<void(engine::GameObject* bar, const std::string& name, engine::Transform* target, bool friendly)>
      initBar;
  std::function<void(engine::GameObject* bar, float fraction)> updateBar;

  static MatchScreen& Current() {
    static MatchScreen screen;
    return screen;
  }
};

}  // namespace game
