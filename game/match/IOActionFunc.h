#pragma once
// The match's event hub: screens, the match controller and the fighters talk through these
// static multicast events without holding each other. A listener keeps the handle that adding
// returned and lets it go when it is destroyed, which removes exactly its own handler.
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace game {

class IOActionFunc {
 public:
  IOActionFunc() = delete;

  static engine::Event<int> ActionChangeRole;  // role index to show
  static engine::Event<> ActionUpgradeRole;
  static engine::Event<> ActionMatchOver;               // the matching screen is done
  static engine::Event<int> ActionPlayerRelive;         // player index that has revived
  static engine::Event<> ActionGameOver;                // the round has ended
  static engine::Event<engine::Vector2> ActionJoyMove;  // x: stick's vertical, y: its horizontal
  static engine::Event<> ActionAttackClick;
  static engine::Event<int> ActionSkillClick;  // skill slot

  static void InvokeChangeRole(int i) { ActionChangeRole.Invoke(i); }
  static void InvokeUpgradeRole() { ActionUpgradeRole.Invoke(); }
  static void InvokeMatchOver() { ActionMatchOver.Invoke(); }
  static void InvokePlayerRelive(int playerIndex) { ActionPlayerRelive.Invoke(playerIndex); }
  static void InvokeGameOver() { ActionGameOver.Invoke(); }
  static void InvokeJoyMove(engine::Vector2 dir) { ActionJoyMove.Invoke(dir); }
  static void InvokeAttackClick() { ActionAttackClick.Invoke(); }
  static void InvokeSkillClick(int i) { ActionSkillClick.Invoke(i); }

  // Drops every handler of every event (tests start from an empty hub).
  static void Reset();
};

}  // namespace game
