#include "game/match/IOActionFunc.h"

#include "engine/core/ProcessState.h"

namespace game {

engine::Event<int> IOActionFunc::ActionChangeRole;
engine::Event<> IOActionFunc::ActionUpgradeRole;
engine::Event<> IOActionFunc::ActionMatchOver;
engine::Event<int> IOActionFunc::ActionPlayerRelive;
engine::Event<> IOActionFunc::ActionGameOver;
engine::Event<engine::Vector2> IOActionFunc::ActionJoyMove;
engine::Event<> IOActionFunc::ActionAttackClick;
engine::Event<int> IOActionFunc::ActionSkillClick;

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

ARENA_PROCESS_RESET("the match event hub") { IOActionFunc::Reset(); }

}  // namespace game
