/*
 * Checks the match's static events: an Invoke call runs the handlers added to the matching Action
 * in the order they were added, and a handler stays registered while its EventHandle holds it.
 * Because the events outlive the objects that listen, a listener has to drop its handle when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "tests/support/MatchTest.h"

using game::IOActionFunc;
using testing_support::MatchTest;

namespace {

TEST_F(MatchTest, RaisingEveryEventWithoutHandlersDoesNothing) {
  IOActionFunc::InvokeChangeRole(3);
  IOActionFunc::InvokeUpgradeRole();
  IOActionFunc::InvokeMatchOver();
  IOActionFunc::InvokePlayerRelive(1);
  IOActionFunc::InvokeGameOver();
  IOActionFunc::InvokeJoyMove({1, 0});
  IOActionFunc::InvokeAttackClick();
  IOActionFunc::InvokeSkillClick(1);
  EXPECT_EQ(IOActionFunc::ActionJoyMove.Count(), 0u);
}

TEST_F(MatchTest, HandlersRunInOrderAndAHandleRemovesOnlyItsOwn) {
  // Each handler appends its letter and the argument, so the string shows who ran and in which
  // order.
  std::string calls;
  auto a = IOActionFunc::ActionSkillClick.Add([&](int i) { calls += "a" + std::to_string(i); });
  auto b = IOActionFunc::ActionSkillClick.Add([&](int i) { calls += "b" + std::to_string(i); });
  auto c = IOActionFunc::ActionSkillClick.Add([&](int i) { calls += "c" + std::to_string(i); });
  IOActionFunc::InvokeSkillClick(1);
  EXPECT_EQ(calls, "a1b1c1");
  b.Reset();
  calls.clear();
  IOActionFunc::InvokeSkillClick(0);
  EXPECT_EQ(calls, "a0c0");
  { auto gone = std::move(a); }
  // The move handed a's registration to gone, and the end of that scope removed it, so only c is
  // left.
  calls.clear();
  IOActionFunc::InvokeSkillClick(0);
  EXPECT_EQ(calls, "c0");
}

TEST_F(MatchTest, AHandlerMayRemoveAnotherWhileTheEventRuns) {
  int second = 0;
  engine::EventHandle later;
  auto first = IOActionFunc::ActionAttackClick.Add([&] { later.Reset(); });
  later = IOActionFunc::ActionAttackClick.Add([&] { ++second; });
  IOActionFunc::InvokeAttackClick();
  // A handler removed by an earlier one is skipped even in the call already running.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(IOActionFunc::ActionAttackClick.Count(), 1u);
}

// A fighter-controller stand-in: listens while it lives.
class StickListener : public engine::Component {
 public:
  int moves = 0;
  void Awake() override {
    handle = IOActionFunc::ActionJoyMove.Add([this](engine::Vector2) { ++moves; });
  }
  void OnDestroy() override { handle.Reset(); }
  engine::EventHandle handle;
};

TEST_F(MatchTest, ARecreatedListenerIsRegisteredOnce) {
  engine::GameObject* first = engine::GameObject::Create("Fighter");
  StickListener* l1 = first->AddComponent<StickListener>();
  IOActionFunc::InvokeJoyMove({0, 1});
  EXPECT_EQ(l1->moves, 1);
  engine::Object::Destroy(first);
  // The step carries out the pending Destroy, so OnDestroy has dropped the old handle before the
  // new fighter registers.
  app_->Step();
  StickListener* l2 = engine::GameObject::Create("Fighter")->AddComponent<StickListener>();
  EXPECT_EQ(IOActionFunc::ActionJoyMove.Count(), 1u);
  IOActionFunc::InvokeJoyMove({0, 1});
  EXPECT_EQ(l2->moves, 1);
}

}  // namespace
