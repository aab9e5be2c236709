// The real fighter bodies and their controller driven by the fight's own code: every role's
// combo chains its three strikes with their slashes, every role's skill shows each of its
// effects, lands on what stands in its shape and hands the fighter back to idle, and a fighter
// jumps from the ground as soon as it stands there, never from the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "tests/support/CombatTest.h"

using game::CombatRoleState;

namespace {

class RealFighter : public testing_support::CombatTest {
 protected:
  RealFighter() {
    for (const char* dir : {"Prefabs/Combat", "Animations/Combat", "Textures"}) Copy(dir);
  }

  // Copies a folder of the game's assets into the test's own.
  void Copy(const std::string& dir) {
    const std::filesystem::path root = std::filesystem::path(ARENA_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir))
      if (entry.is_regular_file()) {
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        app_.AddAsset(relative, testing_support::ReadSourceFile("assets/" + relative));
      }
  }

  // A solo round whose human plays `role`, alone at the centre facing +z, the bots gone.
  void Fight(int role) {
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
    gc();
    P(0).roleIndex = role;
    P(0).skillIndex = game::IOManagerData::GetSettingRoleByIndex(role).SkillTypeIndexes;
    BuildArena(6);
    spawner_->rolePrefab.clear();
    for (int r = 0; r < kRoles; ++r) {
      const std::string path = "Prefabs/FightRole" + std::to_string(r);
      app_.AddAsset(path + ".json",
                    engine::Json({{"template", "Prefabs/Combat/RoleBody" + std::to_string(r)},
                                  {"components", engine::Json::array({{{"type", "Combat_ActionRole"}}})}})
                        .dump());
      spawner_->rolePrefab.emplace_back(path, app_->assets().Require<engine::Template>(path));
    }
    app_->Step();
    game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
    for (int i = 1; i < 6; ++i) spawner_->DeletePlayer(Fighter(i));
    hero = Fighter(0);
    ASSERT_NE(hero, nullptr);
    Place(hero, {0, 0, 0}, 0);
    app_->StepFrames(3);
  }

  // Steps `frames` frames, noting which of the hero's direct children showed.
  std::set<std::string> Watch(int frames, const std::function<void()>& everyFrame = {}) {
    std::set<std::string> shown;
    for (int f = 0; f < frames; ++f) {
      if (everyFrame) everyFrame();
      app_->Step();
      for (engine::Transform* c : hero->transform()->children())
        if (c->gameObject()->activeSelf()) shown.insert(c->gameObject()->name());
    }
    return shown;
  }

  static constexpr int kRoles = 8;
  game::Combat_ActionRole* hero = nullptr;
};

class FighterArtInFight : public RealFighter, public ::testing::WithParamInterface<int> {};

TEST_F(RealFighter, JumpsAsSoonAsItStandsAfterSpawningOrReviving) {
  Fight(0);
  hero->Jump();
  app_->Step();
  EXPECT_EQ(hero->state, CombatRoleState::Jump) << "standing where it spawned, it has never walked";
  StepUntil([&] { return hero->state == CombatRoleState::Idle; }, 200);
  spawner_->OnPlayerRelive(0);
  hero = Fighter(0);
  app_->Step();
  hero->Jump();
  app_->Step();
  EXPECT_EQ(hero->state, CombatRoleState::Jump) << "the revived fighter, one step after it appeared";
}

TEST_F(RealFighter, CannotJumpAgainInTheAirAnObstacleThrewItInto) {
  Fight(0);
  testing_support::TestItem* launcher = AddItem({0, 0, 2}, game::Combat_ItemType::Obs_ForceUp);
  launcher->ObsForce = 1500;
  // The throw's highest point, with the jump pressed on every frame once the fighter is off
  // the ground, or never.
  auto peakOfThrow = [&](bool pressJump) {
    Place(hero, {0, 0, 0}, 0);
    app_->StepFrames(3);
    hero->TriByItem(launcher);
    float peak = 0;
    for (int f = 0; f < 200; ++f) {
      if (pressJump && hero->transform()->position().y > 0.2f) hero->Jump();
      app_->Step();
      peak = std::max(peak, hero->transform()->position().y);
      EXPECT_NE(hero->state, CombatRoleState::Jump)
          << "frame " << f << " at height " << hero->transform()->position().y;
    }
    return peak;
  };
  const float thrown = peakOfThrow(false);
  EXPECT_GT(thrown, 2.0f);
  EXPECT_NEAR(peakOfThrow(true), thrown, 0.05f);
  hero->Jump();
  app_->Step();
  EXPECT_EQ(hero->state, CombatRoleState::Jump) << "back on the ground";
}

TEST_P(FighterArtInFight, TheComboChainsThreeStrikesWithTheirSlashes) {
  Fight(GetParam());
  testing_support::TestRole* target = AddRole(1, {0, 0, 2});
  const std::set<std::string> shown = Watch(150, [&] { hero->Attack(); });
  for (const char* slash : {"NormalSlash0", "NormalSlash1", "NormalSlash2"}) EXPECT_TRUE(shown.count(slash)) << slash;
  EXPECT_GE(target->got.byPlayer, 3);
  EXPECT_EQ(target->got.lastSkill, -1);
  Watch(60);
  EXPECT_EQ(hero->state, CombatRoleState::Idle);
}

TEST_P(FighterArtInFight, TheSkillShowsItsEffectsAndLandsInItsShape) {
  Fight(GetParam());
  const int skill = P(0).skillIndex.at(0);
  // Stand-ins round the fighter, near and far, ahead and behind: each skill's shape takes in
  // some of them.
  std::vector<testing_support::TestRole*> targets = {AddRole(1, {0, 0, 1.5f}), AddRole(2, {0, 0, 3.5f}),
                                                     AddRole(3, {0.5f, 0, 6}), AddRole(4, {0, 0, -2})};
  std::set<std::string> effects;
  for (engine::Transform* c : hero->transform()->children())
    if (c->gameObject()->name().rfind("Skill" + std::to_string(skill) + "_", 0) == 0)
      effects.insert(c->gameObject()->name());
  ASSERT_FALSE(effects.empty());
  engine::LogCapture log;
  ASSERT_TRUE(hero->UseSkill(0));
  // A stand-in keeps only its last hit: look after every frame for a heavy one.
  bool heavy = false;
  const std::set<std::string> shown = Watch(130, [&] {
    for (auto* t : targets) heavy |= t->got.byPlayer > 0 && t->got.lastIsHit;
  });
  for (const std::string& e : effects) EXPECT_TRUE(shown.count(e)) << e << " never showed";
  int hits = 0;
  for (auto* t : targets) {
    hits += t->got.byPlayer;
    if (t->got.byPlayer) {
      EXPECT_EQ(t->got.lastSkill, 0);
    }
  }
  EXPECT_GT(hits, 0);
  EXPECT_TRUE(heavy);
  EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty()) << log.Messages(engine::LogLevel::Warning).front();
  Watch(30);
  EXPECT_EQ(hero->state, CombatRoleState::Idle);
}

INSTANTIATE_TEST_SUITE_P(Roles, FighterArtInFight, ::testing::Range(0, 8));

}  // namespace
