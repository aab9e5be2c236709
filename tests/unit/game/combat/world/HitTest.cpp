#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/boot/FrameInit.h"
#include "game/platform/Sound.h"
#include "tests/support/CombatTest.h"
#include "tests/support/Wav.h"

using game::Combat_ColCheckType;
using testing_support::CombatTest;
using testing_support::TestRole;

namespace {

constexpr auto kSector = Combat_ColCheckType::Sector;
constexpr auto kCircle = Combat_ColCheckType::Circle;

class Hits : public CombatTest {
 protected:
  void Open(int mode = 1) {
    UseAllModes();
    StartRound(mode);
    BuildArena(0);
    self_ = AddRole(0, {0, 0, 0}, 0);  // facing +z
  }
  // Whether a target at `at` is inside the shape of the attacker at the origin facing +z.
  bool Inside(engine::Vector3 at, Combat_ColCheckType type, float distance, float angle) {
    target_->transform()->SetPosition(at);
    return world()->CheckIsCol(self_->transform(), target_->transform(), type, distance, angle, false);
  }
  TestRole* self_ = nullptr;
  TestRole* target_ = nullptr;
};

TEST_F(Hits, SectorsAndCirclesOnTheEdgeCases) {
  Open();
  target_ = AddRole(1, {0, 0, 1});
  const float s = std::sqrt(0.5f) * 2;  // 2 units away, 45 degrees off
  struct Case {
    const char* what;
    engine::Vector3 at;
    Combat_ColCheckType type;
    float distance, angle;
    bool inside;
  } cases[] = {
      {"ahead", {0, 0, 2}, kSector, 3, 30, true},
      {"45 off a 30 sector", {s, 0, s}, kSector, 3, 30, false},
      {"45 off a 60 sector", {s, 0, s}, kSector, 3, 60, true},
      {"beside, sector above 90", {2, 0, 0}, kSector, 3, 95, true},
      {"beside, sector of 90", {2, 0, 0}, kSector, 3, 90, false},
      {"behind-beside, above 90", {s, 0, -s}, kSector, 3, 140, true},
      {"straight behind, exactly 180", {0, 0, -2}, kSector, 3, 180, false},
      {"straight behind, above 180", {0, 0, -2}, kSector, 3, 181, true},
      {"straight above, circle", {0, 2, 0}, kCircle, 3, 0, true},
      {"straight above, sector of 90", {0, 2, 0}, kSector, 3, 90, false},
      {"on the attacker, sector above 90", {0, 0, 0}, kSector, 3, 91, true},
      {"on the attacker, sector of 90", {0, 0, 0}, kSector, 3, 90, false},
      {"exactly at the reach, circle", {0, 0, 3}, kCircle, 3, 0, false},
      {"exactly at the reach, sector", {0, 0, 3}, kSector, 3, 10, false},
      {"just inside the reach", {0, 0, 2.99f}, kCircle, 3, 0, true},
      {"no reach", {0, 0, 0}, kCircle, 0, 0, false},
      {"negative reach", {0, 0, -1}, kSector, -2, 30, false},
      {"unknown shape", {0, 0, 1}, static_cast<Combat_ColCheckType>(7), 3, 30, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Inside(c.at, c.type, c.distance, c.angle), c.inside) << c.what;
}

TEST_F(Hits, AStrikeReachesOpponentsOnceAndNeverTeamMates) {
  for (int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    Open(mode);
    TestRole* mate = AddRole(1, {0, 0, 1});
    TestRole* foe = AddRole(4, {1, 0, 0});
    TestRole* away = AddRole(5, {0, 0, 9});
    world()->DoColCheck(self_, kCircle, 3, 0, false, true, 1);
    EXPECT_EQ(mate->got.byPlayer, mode == 1 ? 1 : 0) << "team mates only in team modes";
    EXPECT_EQ(foe->got.byPlayer, 1);
    EXPECT_TRUE(foe->got.lastIsHit);
    EXPECT_EQ(foe->got.lastSkill, 1);
    EXPECT_EQ(foe->got.lastFrom, self_);
    EXPECT_EQ(away->got.byPlayer, 0);
    EXPECT_EQ(self_->got.byPlayer, 0);
    spawner()->Players.clear();
  }
}

TEST_F(Hits, ADeadAttackerStrikesOnlyWhenItsDeathIsPassed) {
  Open();
  TestRole* foe = AddRole(1, {0, 0, 1});
  P(0).isDead = true;
  world()->DoColCheck(self_, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(foe->got.byPlayer, 0);
  world()->DoColCheck(self_, kCircle, 3, 0, true, false, -1);
  EXPECT_EQ(foe->got.byPlayer, 1);
  P(1).isReliving = true;
  world()->DoColCheck(self_, kCircle, 3, 0, true, false, -1);
  EXPECT_EQ(foe->got.byPlayer, 1) << "a reviving target is out of reach";
}

TEST_F(Hits, EachSwitchGatesItsPairOnly) {
  using game::Combat_BaseOBJ;
  struct Pair {
    const char* name;
    bool game::Combat_Controller::*flag;
    int attacker, target;  // 0 fighter, 1 item, 2 NPC
  } pairs[] = {
      {"COL_PLAYER_PLAYER", &game::Combat_Controller::COL_PLAYER_PLAYER, 0, 0},
      {"COL_PLAYER_ITEM", &game::Combat_Controller::COL_PLAYER_ITEM, 0, 1},
      {"COL_PLAYER_NPC", &game::Combat_Controller::COL_PLAYER_NPC, 0, 2},
      {"COL_ITEM_PLAYER", &game::Combat_Controller::COL_ITEM_PLAYER, 1, 0},
      {"COL_ITEM_ITEM", &game::Combat_Controller::COL_ITEM_ITEM, 1, 1},
      {"COL_ITEM_NPC", &game::Combat_Controller::COL_ITEM_NPC, 1, 2},
      {"COL_NPC_PLAYER", &game::Combat_Controller::COL_NPC_PLAYER, 2, 0},
      {"COL_NPC_ITEM", &game::Combat_Controller::COL_NPC_ITEM, 2, 1},
      {"COL_NPC_NPC", &game::Combat_Controller::COL_NPC_NPC, 2, 2},
  };
  Open();
  spawner()->Players.clear();
  for (const Pair& p : pairs) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(p.name) + (on ? " on" : " off"));
      spawner()->Players.clear();
      items_->Items.clear();
      npcs_->NPCs.clear();
      auto make = [&](int kind, engine::Vector3 at, int playerIndex) -> Combat_BaseOBJ* {
        if (kind == 0) return AddRole(playerIndex, at);
        if (kind == 1) return AddItem(at);
        return AddNPC(at, -1);
      };
      Combat_BaseOBJ* attacker = make(p.attacker, {0, 0, 0}, 0);
      Combat_BaseOBJ* target = make(p.target, {0, 0, 1}, 1);
      world()->*p.flag = on;
      world()->DoColCheck(attacker, kCircle, 3, 0, false, true, -1);
      world()->*p.flag = true;
      const testing_support::Received& got = p.target == 0   ? static_cast<TestRole*>(target)->got
                                             : p.target == 1 ? static_cast<testing_support::TestItem*>(target)->got
                                                             : static_cast<testing_support::TestNPC*>(target)->got;
      const int delivered = got.byPlayer + got.byNPC + got.triByItem;
      EXPECT_EQ(delivered, on ? 1 : 0);
      if (on) {
        EXPECT_EQ(got.lastFrom, attacker);
        EXPECT_EQ(got.byPlayer, p.attacker == 0 ? 1 : 0) << "fighters strike with HurtByPlayer";
        EXPECT_EQ(got.triByItem, p.attacker == 1 ? 1 : 0) << "items act through TriByItem";
        EXPECT_EQ(got.byNPC, p.attacker == 2 ? 1 : 0) << "NPCs strike with HurtByNPC";
        if (p.attacker == 2) {
          EXPECT_FALSE(got.lastIsHit) << "NPC hits are always light";
        }
      }
    }
  }
}

TEST_F(Hits, AnExplodingItemStrikesThoughItIsBrokenAndAnItemFighterSwitchStopsOnlyFighters) {
  Open();
  testing_support::TestItem* barrel = AddItem({0, 0, 2}, game::Combat_ItemType::Broke_Effect, 0);  // broken
  TestRole* near = AddRole(1, {0, 0, 3});
  world()->DoColCheck(barrel, kCircle, 5, 0, false, false, -1);
  EXPECT_EQ(near->got.triByItem, 0) << "a broken item's own checks find nothing";
  world()->DoColCheck(barrel, kCircle, 5, 0, true, false, -1);
  EXPECT_EQ(near->got.triByItem, 1) << "its explosion passes its own death";
  EXPECT_EQ(near->got.lastFrom, barrel);
  EXPECT_EQ(self_->got.triByItem, 1) << "items are nobody's team mates";
  world()->COL_PLAYER_ITEM = false;
  testing_support::TestItem* crate = AddItem({0, 0, 1}, game::Combat_ItemType::Broke_Static, 100);
  world()->DoColCheck(self_, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(crate->got.byPlayer, 0) << "fighters cannot break items";
  world()->DoColCheck(crate, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(self_->got.triByItem, 2) << "but items still act on fighters";
}

TEST_F(Hits, ABulletStrikesAroundItselfForItsShooter) {
  Open(3);
  testing_support::TestNPC* tank = AddNPC({0, 0, -20}, 1);
  TestRole* foe = AddRole(0, {10, 0, 1});    // team 0: the tank's opponent
  TestRole* mate = AddRole(4, {10, 0, -1});  // team 1, the tank's
  auto* bullet = engine::GameObject::Create("Bullet")->AddComponent<testing_support::TestBullet>();
  bullet->Init(game::BulletBelongType::NPC, tank, false, -1);
  bullet->transform()->SetPosition({10, 0, 0});
  world()->DoColCheck(bullet, kCircle, 2.9f, 0, false, false, -1);
  EXPECT_EQ(foe->got.byNPC, 1);
  EXPECT_EQ(foe->got.lastFrom, tank);
  EXPECT_EQ(mate->got.byNPC, 0);
  tank->CurrentHP = 0;
  world()->DoColCheck(bullet, kCircle, 2.9f, 0, false, false, -1);
  EXPECT_EQ(foe->got.byNPC, 1) << "a dead shooter's bullet hits nothing";
  engine::Object::DestroyImmediate(tank->gameObject());
  world()->DoColCheck(bullet, kCircle, 2.9f, 0, false, false, -1);
  EXPECT_EQ(foe->got.byNPC, 1) << "nor does a vanished shooter's";
}

// A fighter striking a fighter is heard where the human takes part, striking or struck; two bots
// clash in silence, as a fighter striking an item or an NPC does unless it is the human.
TEST_F(Hits, FightersClashAloudOnlyWhereTheHumanTakesPart) {
  for (const char* clip : {"Combat_Hit1", "Combat_Hit2"})
    app_.AddAsset(std::string("Sound/") + clip + ".wav", testing_support::MakeWav({1, 8000, 16, 1, 800, 0.5}));
  if (!game::FrameInit::Instance()) engine::GameObject::Create("Main")->AddComponent<game::FrameInit>();
  engine::GameObject::Create("Sound")->AddComponent<game::Sound>()->Init(1, 1, 0);
  auto hitSounds = [&] {
    int n = 0;
    for (const auto& p : app_->GetOrAddService<engine::AudioService>().nullBackend()->plays())
      n += p.clipName.rfind("Combat_Hit", 0) == 0;
    return n;
  };
  Open();
  self_->transform()->SetPosition({50, 0, 50});
  TestRole* bot1 = AddRole(1, {0, 0, 0});
  AddRole(2, {0, 0, 1});
  world()->DoColCheck(bot1, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(hitSounds(), 0) << "bot on bot";
  self_->transform()->SetPosition({0, 0, -1});
  world()->DoColCheck(bot1, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(hitSounds(), 1) << "a bot strikes the human and a bot: the human's hit is heard";
  world()->DoColCheck(self_, kCircle, 3, 0, false, false, -1);
  EXPECT_EQ(hitSounds(), 3) << "the human strikes two bots";
}

}  // namespace
