#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/combat/core/CombatTypes.h"
#include "game/combat/fighter/StrikeString.h"
#include "tests/unit/game/combat/assets/ArtAssetTest.h"

using namespace engine;
using game::CombatRoleState;

namespace {

class FighterController : public art_test::ArtAssetTest {
 protected:
  FighterController() : controller(Resources::Load<AnimatorController>("Animations/Combat/Fighter")) {}

  const AnimatorState& State(const std::string& name) const {
    int i = controller->FindState(name);
    EXPECT_GE(i, 0) << name;
    return controller->states()[static_cast<size_t>(i < 0 ? 0 : i)];
  }
  std::vector<AnimationEvent> Events(const std::string& state, const std::string& function) const {
    std::vector<AnimationEvent> out;
    for (const AnimationEvent& e : State(state).clip.events)
      if (e.functionName == function) out.push_back(e);
    return out;
  }
  // The transition of `from` to `to`, or null.
  const AnimatorTransition* Transition(const std::string& from, const std::string& to) const {
    for (const AnimatorTransition& t : State(from).transitions)
      if (t.destination == controller->FindState(to)) return &t;
    return nullptr;
  }
  int Parameter(const std::string& name) const { return controller->FindParameter(name); }

  std::shared_ptr<AnimatorController> controller;
};

TEST_F(FighterController, HasTheParametersTheFightSets) {
  const std::map<std::string, AnimatorParameterType> expected = {
      {"Moving", AnimatorParameterType::Bool},      {"Jumping", AnimatorParameterType::Bool},
      {"ComboCount", AnimatorParameterType::Int},   {"AttackOver", AnimatorParameterType::Trigger},
      {"HurtOver", AnimatorParameterType::Trigger}, {"Dead", AnimatorParameterType::Trigger},
      {"Hit", AnimatorParameterType::Trigger},      {"Hurt", AnimatorParameterType::Trigger}};
  for (const auto& [name, type] : expected) {
    int i = Parameter(name);
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(controller->parameters()[static_cast<size_t>(i)].type, type) << name;
  }
}

// Every state that stands for a fighter state reports it on entry, through one hook.
TEST_F(FighterController, EveryStateReportsItsFighterState) {
  std::map<std::string, CombatRoleState> expected = {{"idle", CombatRoleState::Idle},
                                                     {"Run", CombatRoleState::Moving},
                                                     {"ComboAttack1", CombatRoleState::Attack},
                                                     {"ComboAttack2", CombatRoleState::Attack},
                                                     {"ComboAttack3", CombatRoleState::Attack},
                                                     {"Jump", CombatRoleState::Jump},
                                                     {"Hurt", CombatRoleState::Hurt},
                                                     {"Hit", CombatRoleState::Hurt},
                                                     {"Dead", CombatRoleState::Dead}};
  for (int n = 0; n < kSkills; ++n) expected["Skill" + std::to_string(n)] = CombatRoleState::Skill;
  EXPECT_EQ(controller->states()[static_cast<size_t>(controller->defaultState())].name, "idle");
  EXPECT_EQ(controller->states().size(), expected.size());
  for (const auto& [name, role] : expected) {
    const AnimatorState& s = State(name);
    ASSERT_EQ(s.behaviours.size(), 1u) << name;
    EXPECT_EQ(s.behaviours[0].type->name(), "Animator_AniEnter") << name;
    EXPECT_EQ(s.behaviours[0].fields.value("RoleState", -1), static_cast<int>(role)) << name;
  }
}

TEST_F(FighterController, TransitionsLeadWhereTheFightExpects) {
  struct Case {
    const char* from;
    const char* to;
    const char* parameter;
    ConditionMode mode;
  };
  const Case cases[] = {{"idle", "Run", "Moving", ConditionMode::If},
                        {"Run", "idle", "Moving", ConditionMode::IfNot},
                        {"ComboAttack1", "idle", "AttackOver", ConditionMode::If},
                        {"ComboAttack2", "idle", "AttackOver", ConditionMode::If},
                        {"ComboAttack3", "idle", "AttackOver", ConditionMode::If},
                        {"Jump", "idle", "Jumping", ConditionMode::IfNot},
                        {"Hurt", "idle", "HurtOver", ConditionMode::If},
                        {"Hit", "idle", "HurtOver", ConditionMode::If}};
  for (const Case& c : cases) {
    const AnimatorTransition* t = Transition(c.from, c.to);
    ASSERT_NE(t, nullptr) << c.from << " -> " << c.to;
    ASSERT_EQ(t->conditions.size(), 1u) << c.from;
    EXPECT_EQ(t->conditions[0].parameter, Parameter(c.parameter)) << c.from;
    EXPECT_EQ(t->conditions[0].mode, c.mode) << c.from;
    EXPECT_FALSE(t->hasExitTime) << c.from;
  }
  // The fall is for good; and the reactions' triggers are not read by any transition, so a
  // trigger left set can never pull a fallen fighter up.
  EXPECT_TRUE(State("Dead").transitions.empty());
  EXPECT_TRUE(controller->anyStateTransitions().empty());
}

// The combo's window (0.5 to 0.9 of the clip) opens after the strike and closes before the
// step ends, so a second press in the window chains the next strike.
TEST_F(FighterController, ComboStepsStrikeBeforeTheirWindowAndEndAfterIt) {
  for (int step = 1; step <= 3; ++step) {
    const std::string name = "ComboAttack" + std::to_string(step);
    SCOPED_TRACE(name);
    auto strikes = Events(name, "OnAniAttackTriEvent");
    auto effects = Events(name, "OnAniAttackEffectEvent");
    auto lunges = Events(name, "OnAniAttackMoveEvent");
    auto overs = Events(name, "OnAniAttackOverEvent");
    ASSERT_EQ(strikes.size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_EQ(lunges.size(), 1u);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_LT(strikes[0].time, 0.5f);
    EXPECT_GT(overs[0].time, 0.9f);
    EXPECT_EQ(effects[0].args.intParameter, step - 1) << "each step shows its own slash";
    EXPECT_GT(effects[0].args.floatParameter, 0.0f);
    EXPECT_GT(lunges[0].args.intParameter, 0);
    const game::StrikeString s = game::StrikeString::Parse(strikes[0].args.stringParameter, 2, 5);
    EXPECT_TRUE(s.strikes) << s.error;
    EXPECT_EQ(s.isHit, step == 3) << "only the finisher hits heavily";
  }
}

TEST_F(FighterController, ReactionsEndWithTheirEventAndTheFallHasNone) {
  for (const char* name : {"Hurt", "Hit"}) {
    auto overs = Events(name, "OnAniHurtOverEvent");
    ASSERT_EQ(overs.size(), 1u) << name;
    EXPECT_GT(overs[0].time, 0.85f) << name;
  }
  EXPECT_GT(State("Hit").clip.length, State("Hurt").clip.length) << "a heavy hit is felt longer";
  EXPECT_TRUE(Events("Dead", "OnAniHurtOverEvent").empty());
  EXPECT_TRUE(State("Run").clip.loop);
  EXPECT_TRUE(State("idle").clip.loop);
  EXPECT_FALSE(State("Dead").clip.loop);
}

// What a skill does, in a line: its strikes (shape, reach, angle, heavy) and its pushes.
std::string Signature(const AnimatorState& s) {
  std::ostringstream out;
  for (const AnimationEvent& e : s.clip.events) {
    if (e.functionName == "OnAniSkillTriEvent") {
      game::StrikeString k = game::StrikeString::Parse(e.args.stringParameter, 2, 5);
      out << (k.type == game::Combat_ColCheckType::Circle ? "C" : "S") << k.distance << "/" << k.angle
          << (k.isHit ? "!" : "") << " ";
    } else if (e.functionName == "OnAniSkillMoveEvent") {
      out << "m" << e.args.intParameter << "^" << e.args.floatParameter << " ";
    }
  }
  return out.str();
}

// Each skill strikes in shapes that parse, shows effects its folder holds, and ends by
// handing back to idle; no two skills strike alike.
TEST_F(FighterController, EverySkillHasItsOwnValidStrikeShape) {
  GameObject* body = Spawn(Body(0));
  std::set<std::string> signatures;
  for (int n = 0; n < kSkills; ++n) {
    const std::string name = "Skill" + std::to_string(n);
    SCOPED_TRACE(name);
    const AnimatorState& s = State(name);
    auto strikes = Events(name, "OnAniSkillTriEvent");
    ASSERT_FALSE(strikes.empty());
    for (const AnimationEvent& e : strikes) {
      game::StrikeString k = game::StrikeString::Parse(e.args.stringParameter, 2, 5);
      EXPECT_TRUE(k.strikes) << e.args.stringParameter << " " << k.error;
    }
    bool anyHeavy = false;
    for (const AnimationEvent& e : strikes) anyHeavy |= game::StrikeString::Parse(e.args.stringParameter, 2, 5).isHit;
    EXPECT_TRUE(anyHeavy) << "a skill ends in a heavy hit";
    const int folderSize = body->transform()->Find("Effect_Skill/" + std::to_string(n))->childCount();
    for (const AnimationEvent& e : Events(name, "OnAniSkillEffectEvent")) {
      EXPECT_GE(e.args.intParameter, 0);
      EXPECT_LT(e.args.intParameter, folderSize);
      EXPECT_GT(e.args.floatParameter, 0.0f);
      EXPECT_TRUE(e.args.stringParameter.empty() || e.args.stringParameter == "Follow") << e.args.stringParameter;
    }
    auto overs = Events(name, "OnAniSkillOverEvent");
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(s.clip.events.back().functionName, "OnAniSkillOverEvent");
    EXPECT_TRUE(signatures.insert(Signature(s)).second) << Signature(s) << " is another skill's";
  }
}

}  // namespace
