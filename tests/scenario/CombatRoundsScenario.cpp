// Whole rounds of every mode on the real arena, filled with its trees, buildings, obstacles,
// soldiers, vehicles and towers: six fighters, the human on the bot brain, fight by the mode's
// rule until the round ends; the end scene then ranks them. A seed repeats a round exactly,
// the arena's inhabitants included.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/json/Json.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/SettingsValidation.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "tests/support/MatchScreenTest.h"

namespace {

using game::IOGameState;
using game::IOManagerData;

struct Outcome {
  std::vector<int> damage, kills, ranks, life;
  long long frames = 0;
  // The arena's inhabitants when the round opened and when it ended, and the NPCs' life left.
  size_t items = 0, npcs = 0, itemsLeft = 0, npcsLeft = 0;
  long long npcLifeAtStart = 0, npcLife = 0;
  bool operator==(const Outcome&) const = default;
};

// Mode number = mode type; short clocks and kill targets, so a round is over in about a minute.
engine::Json CombatRoundsModes() {
  engine::Json modes = engine::Json::array();
  const int values[] = {0, 45, 2, 4, 45, 0};
  for (int t = 0; t < 6; ++t)
    modes.push_back({{"value", values[t]}, {"type", t}, {"playerCount", 6}, {"lifePercent", 0.5}});
  return modes;
}

class CombatRounds : public testing_support::MatchScreenTest {
 protected:
  void SetUp() override {
    game::COSDataManager* cos = game::COSDataManager::Instance();
    engine::Json doc = engine::Json::parse(cos->TrapSettingJsonStr);
    doc["GameSetting"]["ModeSetting"] = CombatRoundsModes();
    cos->SetTrapSettingJsonStr(doc.dump());
    game::Combat_ActionRole::SetBotDrivesHuman(true);
  }

  // Plays mode `mode` from the arena's opening to the settled end scene.
  Outcome Play(int mode) {
    OpenArena(mode);
    Outcome o;
    const long long start = app_->time().frameCount();
    app_->Step();
    game::Combat_Controller* world = game::Combat_Controller::Instance();
    o.items = world->itemController->Items.size();
    o.npcs = world->npcController->NPCs.size();
    for (const auto& npc : world->npcController->NPCs) o.npcLifeAtStart += npc->CurrentHP;
    const long long limit = 50LL * 60 * 10;  // ten minutes of play
    while (Round().GameState != IOGameState::GameOver && app_->time().frameCount() - start < limit) app_->Step();
    o.frames = app_->time().frameCount() - start;
    o.itemsLeft = world->itemController->Items.size();
    o.npcsLeft = world->npcController->NPCs.size();
    for (const auto& npc : world->npcController->NPCs) o.npcLife += npc->CurrentHP;
    EXPECT_EQ(Round().GameState, IOGameState::GameOver) << "mode " << mode << " never ended";
    for (int i = 0; i < 200 && ActiveScene() != "FrameEnd"; ++i) app_->Step();
    EXPECT_EQ(ActiveScene(), "FrameEnd");
    app_->StepFrames(2);
    for (const auto& p : Round().roundPlayer) {
      o.damage.push_back(p.damageValue);
      o.kills.push_back(p.killCount);
      o.ranks.push_back(p.Rank);
      o.life.push_back(p.currentHP);
    }
    return o;
  }
};

class EveryMode : public CombatRounds, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMode, SixFightersFightToTheEndAndAreRanked) {
  const int mode = GetParam();
  const Outcome first = Play(mode);
  ASSERT_EQ(first.damage.size(), 6u);
  int damage = 0, kills = 0;
  for (int i = 0; i < 6; ++i) damage += first.damage[i], kills += first.kills[i];
  EXPECT_GT(damage, 0) << "blows were struck";
  EXPECT_GT(kills, 0) << "fighters fell to fighters";
  EXPECT_GE(first.npcs, 10u);
  EXPECT_GT(first.items, 20u);
  // Items break once the fight spreads; a round the human's fall ends in its first seconds
  // (a last-standing mode) may be over before any does.
  if (first.frames > 50 * 20) {
    EXPECT_LT(first.itemsLeft, first.items) << "items were broken";
  }
  EXPECT_LT(first.npcLife, first.npcLifeAtStart) << "NPCs were fought";
  // The settlement ranks every fighter by the damage dealt, best first.
  const std::set<int> ranks(first.ranks.begin(), first.ranks.end());
  EXPECT_EQ(ranks, (std::set<int>{0, 1, 2, 3, 4, 5}));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      if (first.ranks[i] < first.ranks[j]) {
        EXPECT_GE(first.damage[i], first.damage[j]) << i << " over " << j;
      }

  // Once more from the start with the same seed: the same round.
  app_.reset();
  engine::ProcessState::Reset();
  MakeApp();
  SetUp();
  EXPECT_EQ(Play(mode), first);
}

// At the strongest walking, jumping and pushing the settings check lets through, fighters
// stay inside the arena's walls (2 units thick at x = ±25, z = -17 and 105; 12 high) and the
// rounds that must fell them end. At two to three times these, fighters left the arena and
// such rounds never ended.
TEST_F(CombatRounds, AtTheStrongestMovesTheCheckAllowsFightersStayInsideTheWalls) {
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    app_.reset();
    engine::ProcessState::Reset();
    MakeApp();
    SetUp();
    game::COSDataManager* cos = game::COSDataManager::Instance();
    engine::Json doc = engine::Json::parse(cos->TrapSettingJsonStr);
    engine::Json& combat = doc["Combat_Setting"];
    combat["MoveSetting"] = {{"MoveSpeed", game::Combat_Setting::kMostMoveSpeed},
                             {"JumpForce", game::Combat_Setting::kMostJumpForce}};
    for (const char* force : {"ForceAttackHurt", "ForceAttackHit", "ForceDead"})
      combat["ForceSetting"][force] = game::Combat_Setting::kMostForce;
    cos->SetTrapSettingJsonStr(doc.dump());
    ASSERT_EQ(game::SettingsValidation::Game().Validate(doc.dump(), "T.json"), "");
    OpenArena(mode);
    app_->Step();
    engine::Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    const long long limit = 50LL * 60 * 15;
    for (long long frame = 0; frame < limit && Round().GameState != IOGameState::GameOver; ++frame) {
      app_->Step();
      for (const auto& fighter : game::Combat_Controller::Instance()->playerController->Players) {
        if (!fighter) continue;
        const engine::Vector3 p = fighter->transform()->position();
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    }
    EXPECT_EQ(Round().GameState, IOGameState::GameOver) << "the round ended";
    EXPECT_GT(low.x, -25.0f);
    EXPECT_LT(high.x, 25.0f);
    EXPECT_GT(low.z, -17.0f);
    EXPECT_LT(high.z, 105.0f);
    EXPECT_GT(low.y, -1.0f) << "nobody fell out";
    EXPECT_LT(high.y, 12.0f) << "nobody rose over a wall";
  }
}

std::string CombatRoundsModeName(const ::testing::TestParamInfo<int>& info) {
  const char* names[] = {"SingleChiken", "SingleTimer", "SingleKillCount", "TeamKillCount", "TeamTimer", "TeamChiken"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::Range(0, 6), CombatRoundsModeName);

}  // namespace
