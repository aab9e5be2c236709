#include "game/match/IOActionFunc.h"

namespace game {

std::uint64_t ActionEventBase::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

ActionEvent<int> IOActionFunc::ActionChangeRole;
ActionEvent<> IOActionFunc::ActionUpgradeRole;
ActionEvent<> IOActionFunc::ActionMatchOver;
ActionEvent<int> IOActionFunc::ActionPlayerRelive;
ActionEvent<> IOActionFunc::ActionGameOver;
ActionEvent<engine::Vector2> IOActionFunc::ActionJoyMove;
ActionEvent<> IOActionFunc::ActionAttackClick;
ActionEvent<int> IOActionFunc::ActionSkillClick;

void IOActionFunc::Reset() {
  ActionChangeRole.Clear();
  ActionUpgradeRole.Clear();
  ActionMatchOver.Clear();
  ActionPlayerRelive.Clear();
  ActionGameOver.Clear();
  ActionJoyMove.Clear();
  ActionAttackClick.Clear();
  ActionSkillClick.Clear();
}

}  // namespace game
