#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/camera/Combat_CameraFollow.h"
#include "game/combat/control/Combat_ActionPlayer.h"
#include "game/match/IOActionFunc.h"
#include "tests/support/CombatTest.h"

using game::Combat_PlayerController;
using game::TypeDiv;
using testing_support::CombatTest;

namespace {

engine::Vector3 At(game::Combat_BaseOBJ* o) { return o->transform()->position(); }
// Fighters placed on one point push each other apart in the physics step that follows.
::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b) {
  if (engine::Vector3::Distance(a, b) < 1.1f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not at " << b;
}

TEST_F(CombatTest, EveryPlayerGetsAFighterAtTheShuffledPointsInTurn) {
  OpenArena(1, 4);
  ASSERT_EQ(spawner()->Players.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(Fighter(i), nullptr);
    EXPECT_EQ(Fighter(i)->gameObject()->name(), "Player " + std::to_string(i));
    EXPECT_EQ(spawner()->Players[static_cast<size_t>(i)].get(), Fighter(i)) << "in creation order";
  }
  // Six players on four points: 4 and 5 stand where 0 and 1 stand.
  EXPECT_TRUE(Near(At(Fighter(4)), At(Fighter(0))));
  EXPECT_TRUE(Near(At(Fighter(5)), At(Fighter(1))));
  EXPECT_FALSE(Near(At(Fighter(0)), At(Fighter(1))));
  EXPECT_EQ(spawner()->countIndex, 2);
  // Each faces its point's yaw.
  for (int i = 0; i < 4; ++i) {
    engine::Transform* point = spawner()->SpawnPointers[static_cast<size_t>(i)].get();
    EXPECT_TRUE(Near(At(Fighter(i)), point->position()));
    EXPECT_NEAR(engine::Mathf::DeltaAngle(Fighter(i)->transform()->eulerAngles().y, point->eulerAngles().y), 0, 0.01);
  }
  EXPECT_NE(Fighter(0)->GetComponent<game::Combat_ActionPlayer>(), nullptr);
  EXPECT_EQ(spawner()->SelfPlayer.get(), Fighter(0)->GetComponent<game::Combat_ActionPlayer>());
  EXPECT_EQ(Fighter(0)->GetComponent<game::Combat_ActionAI>(), nullptr);
  for (int i = 1; i < 6; ++i) EXPECT_NE(Fighter(i)->GetComponent<game::Combat_ActionAI>(), nullptr);
  EXPECT_EQ(game::Combat_CameraFollow::FollowTarget.get(), Fighter(0)->transform());
}

TEST_F(CombatTest, OnePointServesEveryoneAndNoneIsAClearError) {
  OpenArena(1, 1);
  ASSERT_EQ(spawner()->Players.size(), 6u);
  const engine::Vector3 point = spawner()->SpawnPointers[0]->position();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(At(Fighter(i)), point));
  spawner()->OnPlayerRelive(3);
  EXPECT_EQ(At(Fighter(3)), point) << "a random point among one";
}

TEST_F(CombatTest, AnArenaWithoutSpawnPointsSaysSo) {
  engine::LogCapture log;
  OpenArena(1, 0, false);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "The arena cannot start its fight: the fighter spawner \"PlayerSpawner\" has no spawn points"));
  EXPECT_TRUE(spawner()->Players.empty());
}

TEST_F(CombatTest, ARevivedFighterIsANewObjectLastInTheListAtARandomPoint) {
  OpenArena(1);
  game::Combat_ActionRole* old = Fighter(0);
  game::IOActionFunc::InvokePlayerRelive(0);
  game::Combat_ActionRole* fresh = Fighter(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(old->gameObject()->IsDestroyPending());
  EXPECT_EQ(spawner()->Players.size(), 6u);
  EXPECT_EQ(spawner()->Players.back().get(), fresh);
  EXPECT_EQ(fresh->gameObject()->name(), "Player 0");
  EXPECT_EQ(spawner()->SelfPlayer.get(), fresh->GetComponent<game::Combat_ActionPlayer>());
  // The camera follows the new fighter from its first frame.
  EXPECT_EQ(game::Combat_CameraFollow::FollowTarget.get(), fresh->transform());
  const bool onAPoint = std::any_of(spawner()->SpawnPointers.begin(), spawner()->SpawnPointers.end(),
                                    [&](const auto& p) { return p->position() == At(fresh); });
  EXPECT_TRUE(onAPoint);
  app_->Step();
  EXPECT_EQ(Fighter(0), fresh);
  EXPECT_EQ(engine::GameObject::Find("Player 0"), fresh->gameObject());
  // Two random placements in a row land on different points.
  game::IOActionFunc::InvokePlayerRelive(2);
  app_->Step();
  for (int i = 0; i < 10; ++i) {
    const engine::Vector3 before = At(Fighter(2));
    game::IOActionFunc::InvokePlayerRelive(2);
    EXPECT_NE(At(Fighter(2)), before);
    app_->Step();
  }
}

TEST_F(CombatTest, BotLevelsFollowTheirDivisionsWeights) {
  OpenArena(1);
  std::map<int, int> counts;
  for (int i = 0; i < 900; ++i) ++counts[spawner()->GetRandAILevel(TypeDiv::青铜)];  // [6, 3, 0]
  EXPECT_EQ(counts.count(2), 0u) << "a weight of 0 never draws";
  EXPECT_NEAR(counts[0] / 900.0, 2.0 / 3.0, 0.06);
  counts.clear();
  for (int i = 0; i < 800; ++i) ++counts[spawner()->GetRandAILevel(TypeDiv::王者)];  // [1, 2, 5]
  EXPECT_NEAR(counts[2] / 800.0, 5.0 / 8.0, 0.06);
  EXPECT_GT(counts[0], 0);
}

TEST(BotLevelDraw, EachLevelOwnsAsManyDrawsAsItsWeightWithoutAListOfThem) {
  struct Case {
    std::vector<int> weights;
    int draw, level;
  } cases[] = {
      {{6, 3, 0}, 0, 0},
      {{6, 3, 0}, 5, 0},
      {{6, 3, 0}, 6, 1},
      {{6, 3, 0}, 8, 1},
      {{0, 0, 2}, 0, 2},
      {{1, 0, 1}, 1, 2},
      // The largest weights the check lets through draw as the small ones do, with no memory
      // to speak of (a list of a billion levels would take 4 GB).
      {{999999999, 1}, 999999998, 0},
      {{999999999, 1}, 999999999, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Combat_PlayerController::LevelOfDraw(c.weights, c.draw), c.level) << c.draw;
  EXPECT_THROW(Combat_PlayerController::LevelOfDraw({6, 3, 0}, 9), std::out_of_range);
}

TEST(CombatShuffle, KeepsEveryElementAndNeverLeavesTheLastOneLast) {
  engine::RandomService seeded(5);
  testing_support::TestApp app;
  app->random().Seed(5);
  for (int n : {0, 1, 2, 3, 7}) {
    for (int round = 0; round < 30; ++round) {
      std::vector<int> list(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i;
      std::vector<int>& same = Combat_PlayerController::Shuffle(list);
      EXPECT_EQ(&same, &list);
      std::vector<int> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
      if (n >= 2) {
        EXPECT_NE(list.back(), n - 1);
      }
    }
  }
}

TEST_F(CombatTest, TheSameSeedPlacesTheSameFightersTheSameWay) {
  auto placement = [&] {
    std::vector<std::pair<engine::Vector3, int>> out;
    for (int i = 0; i < 6; ++i) {
      auto* ai = Fighter(i)->GetComponent<game::Combat_ActionAI>();
      out.emplace_back(At(Fighter(i)), ai ? ai->AILevel : -1);
    }
    return out;
  };
  app_->random().Seed(77);
  OpenArena(1);
  const auto first = placement();
  for (int i = 0; i < 6; ++i) engine::Object::DestroyImmediate(Fighter(i)->gameObject());
  spawner()->Players.clear();
  spawner()->countIndex = 0;
  app_->random().Seed(77);
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RoundData->number = 1;  // the same round of the run again
  game::IOManagerData::RandRoundPlayer();
  spawner()->Init();
  app_->Step();
  const auto second = placement();
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_LT(engine::Vector3::Distance(second[i].first, first[i].first), 1e-4f) << i;
    EXPECT_EQ(second[i].second, first[i].second) << i;
  }
}

}  // namespace
