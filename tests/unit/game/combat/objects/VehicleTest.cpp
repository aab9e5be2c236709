// Tanks, helicopters and towers: whom they pick, when they fire, what items do to them, and
// how they go.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_BulletController.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "game/combat/objects/Combat_NPC_Heli.h"
#include "game/combat/objects/Combat_NPC_MobaTower.h"
#include "game/combat/objects/Combat_NPC_Tank.h"
#include "game/combat/objects/Combat_WarNPC_DamageComponent.h"
#include "tests/support/WorldObjectsTest.h"

using game::Combat_BaseOBJ;
using game::Combat_ItemBrokeEffectType;
using game::Combat_NPC_Heli;
using game::Combat_NPC_MobaTower;
using game::Combat_NPC_Tank;
using game::IOGameState;
using testing_support::WorldObjectsTest;

namespace {

class Vehicles : public WorldObjectsTest {
 protected:
  void SetUp() override {
    OpenArena(mode_, 6, false);
    ParkFighters();
  }
  void Play() { game::IOManagerData::RoundData->GameState = IOGameState::Gaming; }
  // A soldier standing still (its brain off) of team `team`.
  game::Combat_NPC_BaseMobaSoldier* Soldier(engine::Vector3 at, int team) {
    auto* s = SpawnNPC<game::Combat_NPC_BaseMobaSoldier>("Prefabs/Test/Soldier", at);
    s->Team = team;
    s->GetComponent<game::Combat_NPC_BaseMobaSoldier_AI>()->SetEnabled(false);
    return s;
  }
  // Shots of `npc` over the next `frames` frames, told by its muzzle flash showing its full
  // time at the end of a frame (the effect player, made before the NPC, counts down first).
  int ShotsOver(game::Combat_BaseNPC* npc, int frames) {
    engine::GameObject* flash = npc->transform()->Find("Whole/Turret/Muzzle/Flash")->gameObject();
    auto shownAnew = [&] {
      for (const auto& e : game::Effect_Controller::Instance()->HidingEffectDatas)
        if (e.effectObj.get() == flash) return e.hideTimer == game::Combat_BulletController::kFireEffectTime;
      return false;
    };
    int count = 0;
    for (int i = 0; i < frames; ++i) {
      app_->Step();
      count += shownAnew();
    }
    return count;
  }
  int mode_ = 1;
};

class TeamVehicles : public Vehicles {
 protected:
  TeamVehicles() { mode_ = 2; }  // the bundled settings' team mode
};

TEST_F(TeamVehicles, TowersTargetEnemyFightersSoldiersAndVehiclesTanksOnlyFighters) {
  auto* tower = SpawnNPC<Combat_NPC_MobaTower>("Prefabs/Test/Tower", {0, 0, 0});
  tower->findAttackTime = {0.02f, 0.02f};
  auto* enemySoldier = Soldier({5, 0, 0}, 0);
  Soldier({-5, 0, 0}, 1);
  auto* enemyTank = SpawnNPC<Combat_NPC_Tank>("Prefabs/Test/Tank", {0, 0, 8});
  enemyTank->Team = 0;
  enemyTank->CurrentHP = 100000;  // under the tower's fire
  enemyTank->looktimer = 0.02f;
  Play();
  std::set<Combat_BaseOBJ*> picked;
  for (int i = 0; i < 100; ++i) {
    app_->Step();
    picked.insert(tower->target.get());
  }
  EXPECT_EQ(picked, (std::set<Combat_BaseOBJ*>{enemySoldier, enemyTank}));
  EXPECT_EQ(enemyTank->targetRole.get(), nullptr) << "a tank picks fighters only";

  int enemy = 1;
  while (P(enemy).team == 0) ++enemy;
  Place(Fighter(enemy), {3, 0, 8});
  ASSERT_TRUE(StepUntil([&] { return enemyTank->targetRole.get() == Fighter(enemy); }, 250));
}

TEST_F(Vehicles, ATankPicksItsFirstTargetTwoToFourSecondsIntoPlayAndFiresOnlyWithOne) {
  auto* tank = SpawnNPC<Combat_NPC_Tank>("Prefabs/Test/Tank", {0, 0, 0});
  EXPECT_GE(tank->looktimer, 2);
  EXPECT_LE(tank->looktimer, 4);
  EXPECT_GE(tank->CurrentHP, 200) << "HPValue [200, 600)";
  EXPECT_LT(tank->CurrentHP, 600);
  EXPECT_EQ(tank->MaxHP, tank->CurrentHP);
  EXPECT_GE(tank->AttackValue, 150);
  EXPECT_LT(tank->AttackValue, 300);
  Place(Fighter(1), {0, 0, 6});
  app_->StepFrames(300);
  EXPECT_EQ(tank->targetRole.get(), nullptr) << "nothing before play";
  Play();
  const float first = tank->looktimer;
  const int frames = static_cast<int>(first / 0.02f);
  tank->shottimer = 0.5f;
  EXPECT_EQ(ShotsOver(tank, frames - 1), 0) << "no shot without a target, though its shot timer ran out";
  EXPECT_EQ(tank->targetRole.get(), nullptr);
  app_->StepFrames(2);
  EXPECT_EQ(tank->targetRole.get(), Fighter(1));
  tank->shottimer = 0.02f;  // one frame: it lands on zero exactly
  EXPECT_EQ(ShotsOver(tank, 1), 1) << "a countdown that lands on zero acts too";
  EXPECT_GE(tank->shottimer, 2 - 0.2f) << "the next in 2 to 4 s";
}

// Vehicles whose drawn range is always 10.
class RangedVehicles : public Vehicles {
 protected:
  RangedVehicles() {
    ChangeCombatSettings([](engine::Json& c) { c["NPCSetting"]["AttackDistance"] = {10, 10}; });
  }
};

TEST_F(RangedVehicles, ATankDoesNotPickAFighterAtExactlyItsRange) {
  auto* tank = SpawnNPC<Combat_NPC_Tank>("Prefabs/Test/Tank", {0, 0, 0});
  Fighter(1)->GetComponent<engine::Rigidbody>()->SetEnabled(false);  // exactly where it is put
  Place(Fighter(1), {0, 0, 10});
  Play();
  tank->looktimer = 0.01f;
  app_->Step();
  EXPECT_EQ(tank->targetRole.get(), nullptr);
  Place(Fighter(1), {9.99f, 0, 0});
  tank->looktimer = 0.01f;
  app_->Step();
  EXPECT_EQ(tank->targetRole.get(), Fighter(1));
  app_->StepFrames(30);
  EXPECT_GT(tank->turret->transform()->forward().x, 0.95f) << "the turret turns to it";
  EXPECT_LT(std::fabs(tank->turret->transform()->forward().y), 1e-4f) << "level";
  EXPECT_LT(std::fabs(tank->transform()->forward().x), 1e-4f) << "the tank itself does not turn";
}

TEST_F(Vehicles, ATowerFiresOnTheFirstFrameOfPlayAndThenAtItsRhythm) {
  auto* tower = SpawnNPC<Combat_NPC_MobaTower>("Prefabs/Test/Tower", {0, 0, 0});
  Place(Fighter(1), {0, 0, 8});
  app_->StepFrames(20);
  Play();
  EXPECT_EQ(ShotsOver(tower, 1), 1);
  EXPECT_EQ(tower->target.get(), Fighter(1));
  Place(Fighter(1), {0, 0, 30});  // out of its range: it keeps firing until it chooses again
  EXPECT_EQ(ShotsOver(tower, 60), 1) << "shotTime 1";
  EXPECT_EQ(tower->target.get(), Fighter(1));
  app_->StepFrames(60);
  EXPECT_EQ(tower->target.get(), nullptr) << "the choice at 2 s finds no one";
  EXPECT_EQ(ShotsOver(tower, 100), 0);
}

TEST_F(Vehicles, ATankBreaksApartWithItsExplosionAndLeavesOnlyWhenItsPiecesHaveFallen) {
  auto* tank = SpawnNPC<Combat_NPC_Tank>("Prefabs/Test/Tank", {0, 0, 0});
  auto* damage = tank->damageComponent.get();
  EXPECT_TRUE(damage->IS_OPEN_HURT_EFFECT && damage->IS_OPEN_SHAKE && damage->IS_OPEN_BROKE);
  Play();
  tank->CurrentHP = 1;
  tank->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_TRUE(tank->IsDead());
  EXPECT_TRUE(EffectOn(tank->gameObject(), "Effect_BigBoom"));
  EXPECT_FALSE(tank->transform()->Find("Whole")->gameObject()->activeSelf());
  EXPECT_TRUE(tank->transform()->Find("Piece0")->gameObject()->activeSelf());
  const engine::ObjectRef<Combat_NPC_Tank> ref(tank);
  app_->StepFrames(30);
  ASSERT_TRUE(ref);
  EXPECT_EQ(npcs_->NPCs.size(), 1u) << "still listed while its pieces fly";
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 600));
  EXPECT_TRUE(npcs_->NPCs.empty());
}

TEST_F(Vehicles, AHelicoptersRotorsTurnFromTheCountdownUntilItIsDestroyed) {
  auto* heli = SpawnNPC<Combat_NPC_Heli>("Prefabs/Test/Heli", {0, 2, 0});
  app_->Step();
  const engine::Vector3 before = heli->rotor->transform()->localEulerAngles();
  app_->Step();
  EXPECT_NEAR(heli->rotor->transform()->localEulerAngles().y - before.y, 28, 0.01f) << "1400 degrees a second";
  heli->CurrentHP = 1;
  heli->HurtByPlayer(Fighter(0), false, -1);
  const engine::Vector3 stopped = heli->rotor->transform()->localEulerAngles();
  app_->StepFrames(3);
  EXPECT_EQ(heli->rotor->transform()->localEulerAngles(), stopped);
}

TEST_F(Vehicles, ATowerLeavesAtOnceInItsExplosionAndIgnoresItems) {
  auto* tower = SpawnNPC<Combat_NPC_MobaTower>("Prefabs/Test/Tower", {0, 0, 0});
  auto* tank = SpawnNPC<Combat_NPC_Tank>("Prefabs/Test/Tank", {0, 0, 6});
  game::Combat_Item* barrel = SpawnItem("Prefabs/Test/Building", {0, 0, 3});
  barrel->Init(Combat_ItemBrokeEffectType::BigBoom);
  barrel->currentHP = 1;
  tank->CurrentHP = tank->MaxHP = 1000;
  barrel->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_EQ(tower->CurrentHP, 500) << "a tower is not affected";
  EXPECT_EQ(tank->CurrentHP, 500);

  const engine::ObjectRef<engine::GameObject> boom(tower->transform()->Find("Effect_BigBoom")->gameObject());
  tower->CurrentHP = 1;
  tower->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_EQ(npcs_->NPCs.size(), 1u) << "the tank alone";
  const engine::ObjectRef<Combat_NPC_MobaTower> ref(tower);
  app_->Step();
  EXPECT_FALSE(ref);
  ASSERT_TRUE(boom) << "its explosion stays where it stood";
  EXPECT_TRUE(boom->activeSelf());
  EXPECT_EQ(boom->transform()->parent(), nullptr);
  app_->StepFrames(50);
  EXPECT_FALSE(boom);
}

}  // namespace
