// The NPCs' art with the fight's own code: tanks and helicopters are drawn whole over their
// pieces; every NPC finds the parts its rules name; the spawner's first template hovers; the
// soldiers' controllers carry the states, parameters and events the soldiers play; each soldier, tank, helicopter and
// tower lands its hits on a fighter where its reach says it should; the soldiers' bodies answer the fight's pushes and
// leave their probe free over each other's heads; a felled soldier lies down, a destroyed tank breaks apart and leaves,
// a helicopter's rotors turn; a bullet's burst shows its blast's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/core/Combat_Base_DamageComponent.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/objects/Combat_BaseBullet.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_AttackComponet.h"
#include "game/combat/objects/Combat_BulletController.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "game/combat/objects/Combat_NPC_Heli.h"
#include "game/combat/objects/Combat_NPC_MobaTower.h"
#include "game/combat/objects/Combat_NPC_Tank.h"
#include "tests/unit/game/combat/assets/WorldArtTest.h"

using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::GameObject;
using engine::Json;
using engine::Vector3;
using game::Combat_BaseNPC;
using game::Combat_NPC_BaseMobaSoldier;

namespace {

TEST(WorldNpcLayout, TanksAndHelicoptersAreDrawnWholeOverThePiecesTheyBreakInto) {
  for (const char* path : {art_test::kNpcs[0], art_test::kNpcs[1]}) {
    SCOPED_TRACE(path);
    art_test::ExpectLaidOutForBreaking(art_test::ReadAsset(path), {"Effect_Hurt", "Effect_BigBoom"});
  }
}

class WorldNpcs : public art_test::WorldArtTest {
 protected:
  void SetUp() override { OpenWorld(); }
  // Sets a soldier down where it stands, its brain off.
  void Still(Combat_NPC_BaseMobaSoldier* soldier) {
    soldier->GetComponent<game::Combat_NPC_BaseMobaSoldier_AI>()->SetEnabled(false);
  }
  // Frames until fighter 0 has lost some life, or -1 within `frames`.
  int UntilHurt(int frames) {
    const int life = Life(0);
    for (int f = 0; f < frames; ++f) {
      app_->Step();
      if (Life(0) < life) return f;
    }
    return -1;
  }
};

// Every NPC finds the parts its rules name: its hurt flash; a shooter's muzzle on the part that
// aims (a turret, the whole helicopter, the soldier) pointing the way that part faces, and its
// flash; the melee soldier's slash; the vehicles' and the tower's explosion.
TEST_F(WorldNpcs, EachFindsThePartsItsRulesName) {
  float x = -10;
  for (const char* path : art_test::kNpcs) {
    SCOPED_TRACE(path);
    Combat_BaseNPC* npc = SpawnNPC(path, {x, 0, 30});
    x += 5;
    app_->Step();
    auto* damage = npc->GetComponent<game::Combat_Base_DamageComponent>();
    ASSERT_NE(damage, nullptr);
    EXPECT_NE(damage->hurtEffectData.effectObj.get(), nullptr);
    engine::Transform *aims = nullptr, *muzzle = nullptr;
    GameObject* flash = nullptr;
    bool explodes = true;
    if (auto* tank = dynamic_cast<game::Combat_NPC_Tank*>(npc)) {
      aims = tank->turret ? tank->turret->transform() : nullptr;
      muzzle = tank->bulletPos.get();
      flash = tank->beginShotEffect.get();
    } else if (auto* heli = dynamic_cast<game::Combat_NPC_Heli*>(npc)) {
      aims = heli->transform();
      muzzle = heli->bulletPos.get();
      flash = heli->beginShotEffect.get();
      ASSERT_TRUE(heli->rotor && heli->rotor2);
      EXPECT_NE(heli->rotor.get(), heli->rotor2.get());
    } else if (auto* tower = dynamic_cast<game::Combat_NPC_MobaTower*>(npc)) {
      aims = tower->turret ? tower->turret->transform() : nullptr;
      muzzle = tower->bulletPos.get();
      flash = tower->beginShotEffect.get();
    } else if (auto* soldier = dynamic_cast<Combat_NPC_BaseMobaSoldier*>(npc)) {
      explodes = false;
      if (soldier->isShooter) {
        aims = soldier->transform();
        muzzle = soldier->bulletPos.get();
        flash = soldier->beginShotEffectObj.get();
      } else {
        EXPECT_NE(soldier->attackComponent->slashEffect.effectObj.get(), nullptr);
      }
    }
    if (muzzle || aims) {
      ASSERT_NE(aims, nullptr);
      ASSERT_NE(muzzle, nullptr);
      EXPECT_TRUE(muzzle->IsChildOf(aims));
      EXPECT_GT(Vector3::Dot(muzzle->forward(), aims->forward()), 0.98f);
      EXPECT_NE(flash, nullptr);
    }
    EXPECT_EQ(npc->transform()->Find("Effect_BigBoom") != nullptr, explodes);
  }
}

// The spawner's first template is the helicopter, the one it raises by 2: so placed it hovers
// clear of the fighters' feet, yet with a body at its height to strike; every other NPC stands
// on the ground it is placed on. All of them stay where they are put.
TEST_F(WorldNpcs, TheSpawnersFirstTemplateHoversTwoUpAndTheOthersStandOnTheGround) {
  const Json list = art_test::ReadAsset("Prefabs/Arena/NPCSpawner")["components"][0]["NPCPrefabs"];
  ASSERT_EQ(list.size(), std::size(art_test::kNpcs));
  EXPECT_EQ(list[0], art_test::kNpcs[0]);
  float x = -12;
  for (size_t k = 0; k < list.size(); ++k) {
    const std::string path = list[k];
    SCOPED_TRACE(path);
    const float lift = k == 0 ? 2.0f : 0.0f;
    Combat_BaseNPC* npc = SpawnNPC(path, {x, lift, 30});
    if (auto* soldier = dynamic_cast<Combat_NPC_BaseMobaSoldier*>(npc)) Still(soldier);
    app_->StepFrames(60);
    EXPECT_NEAR(npc->transform()->position().y, lift, 0.05f);
    const bool low = engine::Physics::Raycast({x - 3, 0.3f, 30}, Vector3::right(), 6);
    EXPECT_EQ(low, k != 0) << "a ray a hand above the ground";
    EXPECT_TRUE(engine::Physics::Raycast({x - 3, lift + 0.5f, 30}, Vector3::right(), 6));
    x += 6;
  }
}

TEST_F(WorldNpcs, SoldiersControllersCarryTheirStatesParametersAndEvents) {
  const std::map<std::string, AnimatorParameterType> parameters = {
      {"Moving", AnimatorParameterType::Bool},        {"Attack", AnimatorParameterType::Trigger},
      {"AttackOver", AnimatorParameterType::Trigger}, {"Hurt", AnimatorParameterType::Trigger},
      {"HurtOver", AnimatorParameterType::Trigger},   {"Dead", AnimatorParameterType::Trigger}};
  for (const char* path : {"Animations/World/SoldierMelee", "Animations/World/SoldierShooter"}) {
    SCOPED_TRACE(path);
    auto c = engine::Resources::Load<AnimatorController>(path);
    ASSERT_NE(c, nullptr);
    for (const auto& [name, type] : parameters) {
      const int i = c->FindParameter(name);
      ASSERT_GE(i, 0) << name;
      EXPECT_EQ(c->parameters()[static_cast<size_t>(i)].type, type) << name;
    }
    std::map<std::string, std::vector<std::string>> events;
    for (const auto& s : c->states())
      for (const auto& e : s.clip.events) {
        events[s.name].push_back(e.functionName);
        if (e.functionName == "OnAniAttackTriEvent") {
          const game::StrikeString strike = game::StrikeString::Parse(e.args.stringParameter, 0, 0);
          EXPECT_TRUE(strike.strikes) << e.args.stringParameter;
          EXPECT_GT(strike.distance, 2.0f) << "reaches past the distance the soldier stops at";
        }
        if (e.functionName == "OnAniAttackMoveEvent") {
          EXPECT_GT(e.args.intParameter, 0);
        }
      }
    const bool shooter = std::string(path).find("Shooter") != std::string::npos;
    const std::vector<std::string> attack =
        shooter ? std::vector<std::string>{"OnAniShotEvent", "OnAniAttackOverEvent"}
                : std::vector<std::string>{"OnAniAttackMoveEvent", "OnAniAttackEffectEvent", "OnAniAttackTriEvent",
                                           "OnAniAttackOverEvent"};
    EXPECT_EQ(events["Attack"], attack);
    EXPECT_EQ(events["Hurt"], std::vector<std::string>{"OnAniHurtOverEvent"});
    const auto& dead = c->states()[static_cast<size_t>(c->FindState("Dead"))];
    EXPECT_TRUE(dead.transitions.empty()) << "a fallen soldier stays down";
    EXPECT_TRUE(c->anyStateTransitions().empty()) << "nothing leads out of the fall";
  }
}

// Each of them, facing a fighter who stands well inside its reach, hits him within a few
// seconds; the shooters' bullets leave from beyond their own bodies.
TEST_F(WorldNpcs, EachLandsItsHitsOnAFighterWithinItsReach) {
  const struct {
    const char* npc;
    float distance, height;
    int frames;
  } cases[] = {{art_test::kNpcs[3], 1.5f, 0, 150}, {art_test::kNpcs[4], 7, 0, 200}, {art_test::kNpcs[1], 9, 0, 500},
               {art_test::kNpcs[0], 9, 2, 500},    {art_test::kNpcs[2], 4, 0, 200}, {art_test::kNpcs[2], 12, 0, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.npc) + " at " + std::to_string(c.distance));
    Combat_BaseNPC* npc = SpawnNPC(c.npc, {0, c.height, 0});
    Hero({0, 0, c.distance}, 180);
    const int life = Life(0);
    EXPECT_GE(UntilHurt(c.frames), 0);
    EXPECT_EQ(life - Life(0), npc->AttackValue) << "one hit, its own attack value";
    engine::Object::Destroy(npc->gameObject());
    npcs_->NPCs.clear();
    P(0).currentHP = P(0).roleProperty.Life;
    app_->StepFrames(60);
  }
}

// The soldiers' bodies: a light push nudges, a heavy one throws back, the death push sends the
// body away; the launcher throws a soldier up. Their probe (1.5 above the feet, 5 ahead) passes
// over a soldier in front and meets a fighter.
TEST_F(WorldNpcs, SoldiersBodiesAnswerThePushesAndKeepTheProbeOverEachOther) {
  auto* soldier = SpawnNPC<Combat_NPC_BaseMobaSoldier>(art_test::kNpcs[3], {10, 0, 10});
  Still(soldier);
  auto* rb = soldier->GetComponent<engine::Rigidbody>();
  auto slide = [&](float force) {
    Place(soldier, {10, 0, 10});
    rb->SetVelocity(Vector3::zero());
    app_->StepFrames(20);
    rb->AddForce({force, 0, 0}, engine::ForceMode::Force);
    app_->StepFrames(150);
    return soldier->transform()->position().x - 10;
  };
  const float light = slide(300), heavy = slide(450), death = slide(600);
  Report("soldier light push", light);
  Report("soldier heavy push", heavy);
  Report("soldier death push", death);
  EXPECT_GT(light, 0.3f);
  EXPECT_GT(heavy, light * 1.6f);
  EXPECT_GT(death, heavy * 1.4f);
  EXPECT_LT(death, 3.0f);

  Place(soldier, {10, 0, 10});
  auto* other = SpawnNPC<Combat_NPC_BaseMobaSoldier>(art_test::kNpcs[4], {10, 0, 13});
  Still(other);
  app_->StepFrames(10);
  const Vector3 probe = soldier->transform()->position() + Vector3(0, 1.5f, 0);
  EXPECT_FALSE(engine::Physics::Raycast(probe, Vector3::forward(), 5)) << "over the soldier ahead";
  Hero({10, 0, 14.5f});
  EXPECT_TRUE(engine::Physics::Raycast(probe, Vector3::forward(), 5)) << "a fighter is met";

  Place(Fighter(0), {-35, 0, -35});
  SpawnItem(art_test::kObstacles[0], {10, 0, 10});
  Place(soldier, {10.5f, 0, 10});
  const float up = Peak(soldier->gameObject(), 240);
  Report("launcher throw of a soldier", up);
  EXPECT_GT(up, 3.5f);
}

TEST_F(WorldNpcs, AFelledSoldierLiesDownAndADestroyedTankBreaksApartAndLeaves) {
  auto* soldier = SpawnNPC<Combat_NPC_BaseMobaSoldier>(art_test::kNpcs[3], {0, 0, 10});
  Still(soldier);
  soldier->CurrentHP = 1;
  soldier->HurtByPlayer(Fighter(1), false, -1);
  app_->StepFrames(90);
  const Vector3 up = soldier->transform()->Find("Model")->up();
  EXPECT_LT(std::fabs(up.y), 0.3f) << "flat on the ground";

  Combat_BaseNPC* tank = SpawnNPC(art_test::kNpcs[1], {10, 0, 10});
  engine::ObjectRef<engine::GameObject> object(tank->gameObject());
  app_->StepFrames(2);
  tank->CurrentHP = 1;
  tank->HurtByPlayer(Fighter(1), false, -1);
  app_->StepFrames(10);
  EXPECT_FALSE(object->transform()->Find("Whole")->gameObject()->activeSelf());
  EXPECT_TRUE(object->transform()->Find("Effect_BigBoom")->gameObject()->activeSelf());
  EXPECT_GT(object->transform()->Find("Turret")->position().y, 2.0f) << "its turret thrown up";
  EXPECT_EQ(npcs_->NPCs.size(), 2u) << "listed until its pieces have fallen";
  EXPECT_TRUE(StepUntil([&] { return !object; }, 200));
  EXPECT_EQ(npcs_->NPCs.size(), 1u);
}

TEST_F(WorldNpcs, AHelicoptersRotorsTurn) {
  auto* heli = SpawnNPC<game::Combat_NPC_Heli>(art_test::kNpcs[0], {0, 2, 20});
  app_->Step();
  const engine::Quaternion main = heli->rotor->transform()->localRotation();
  const engine::Quaternion tail = heli->rotor2->transform()->localRotation();
  app_->StepFrames(7);
  EXPECT_LT(engine::Quaternion::Dot(main, heli->rotor->transform()->localRotation()), 0.99f);
  EXPECT_LT(engine::Quaternion::Dot(tail, heli->rotor2->transform()->localRotation()), 0.99f);
  // The tail rotor turns in the upright plane of the tail: its own up lies across the boom.
  EXPECT_LT(std::fabs(heli->rotor2->transform()->up().y), 0.01f);
}

// A bullet bursts on the fighter it meets, and the burst's ring runs out as far as its blast
// reaches.
TEST_F(WorldNpcs, ABulletsBurstShowsHowFarItsBlastReaches) {
  auto* shooter = SpawnNPC<Combat_NPC_BaseMobaSoldier>(art_test::kNpcs[4], {0, 0, 18});
  Still(shooter);
  Hero({0, 0, 26}, 180);
  game::Combat_BaseBullet* bullet =
      game::Combat_BulletController::Shot(shooter->attackComponent->beginShotEffect, 0, {0, 1, 21}, {0, 0, 0},
                                          game::BulletBelongType::NPC, shooter, false, -1);
  ASSERT_NE(bullet, nullptr);
  const float reach = bullet->distance;
  ASSERT_TRUE(StepUntil([] { return GameObject::Find("BulletBurst") != nullptr; }, 60));
  engine::ObjectRef<GameObject> burst(GameObject::Find("BulletBurst"));
  float widest = 0;
  for (int f = 0; f < 50 && burst; ++f) {
    widest = std::max(widest, burst->transform()->Find("Shock")->lossyScale().x);
    app_->Step();
  }
  EXPECT_NEAR(widest, 2 * reach, 0.1f * reach);
}

}  // namespace
