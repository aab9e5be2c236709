#pragma once
// The fight on a headless app with one fixed step per frame (0.02 s): the bundled settings,
// a round record, and an arena built in code: a floor, "Effect_Controller", and
// "Combat_Controller" with its three spawners. The fighter template is a tiny one written
// for the tests (a capsule body, the effect children, one folder per skill number) with a
// small animation controller whose clips carry the fighter's events at fixed times.
//
// Stand-in combat objects (TestRole, TestItem, TestNPC, TestBullet) take part in registry
// queries and hit tests and record what reaches them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_BaseBullet.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "tests/support/MatchTest.h"

namespace testing_support {

// What reached a stand-in combat object.
struct Received {
  int byPlayer = 0, byNPC = 0, byItem = 0, triByItem = 0;
  bool lastIsHit = false;
  int lastSkill = -99;
  game::Combat_BaseOBJ* lastFrom = nullptr;
};

// A stand-in of a combat object of kind `Base` that notes every hit and touch it receives.
template <typename Base>
class Recording : public Base {
 public:
  Received got;
  void HurtByPlayer(game::Combat_BaseRole* r, bool isHit, int skill) override {
    ++got.byPlayer, got.lastIsHit = isHit, got.lastSkill = skill, got.lastFrom = r;
  }
  void HurtByNPC(game::Combat_BaseNPC* n, bool isHit) override { ++got.byNPC, got.lastIsHit = isHit, got.lastFrom = n; }
  void HurtByItem(game::Combat_Item* i, game::Combat_ForcePushType, int, bool) override {
    ++got.byItem, got.lastFrom = i;
  }
  void TriByItem(game::Combat_Item* i) override { ++got.triByItem, got.lastFrom = i; }
};

// A fighter stand-in: its team and life are its round player's, as a real fighter's.
class TestRole : public Recording<game::Combat_BaseRole> {
 public:
  bool IsDead() const override;
};

class TestItem : public Recording<game::Combat_Item> {};

class TestNPC : public Recording<game::Combat_BaseNPC> {
 public:
  void Init() override {}
};

class TestBullet : public game::Combat_BaseBullet {
 public:
  void WhenBulletTriggerObject(engine::Collider*) override {}
};

// The fighter animation controller of the tests: every state of the fighter's contract with
// its state hook; each combo step lasts 1 s and strikes at 0.4 with `comboStrike`, each skill
// lasts 1 s and strikes at 0.3 with `skillStrike`.
engine::Json TestFighterController(const std::string& comboStrike = "HitType=Sector;Distance=1;Angle=55",
                                   const std::string& skillStrike = "HitType=Circle;Distance=2;IsHit=1");
// The fighter template: body, the effect children and "Effect_Skill" with folders 0 to 7,
// each holding two effects named "Skill<n>_A" and "Skill<n>_B".
engine::Json TestFighterTemplate(const std::string& controller = "Anim/TestFighter");

class CombatTest : public MatchTest {
 protected:
  CombatTest();

  // Replaces the settings document by the bundled one with its "Combat_Setting" changed;
  // before the settings are first read.
  void ChangeCombatSettings(const std::function<void(engine::Json&)>& change);

  // Floor, effects and the registry with its three spawners; `points` spawn points around a
  // circle of radius 8, each facing the centre.
  void BuildArena(int points = 6);
  // A round of `mode` with its fighters, the arena built and the fighters placed (one frame
  // run). With `gaming` false the round stays in its start countdown.
  void OpenArena(int mode, int points = 6, bool gaming = true);

  // The fighter of player `i` now in the arena (null when there is none).
  game::Combat_ActionRole* Fighter(int i);
  // Puts a fighter at `at`, facing `yaw` degrees, on the ground.
  void Place(game::Combat_BaseOBJ* obj, engine::Vector3 at, float yaw = 0);
  // Until the condition holds, at most `frames` frames; true when it held.
  bool StepUntil(const std::function<bool()>& done, int frames);

  // Stand-ins entered in the registry's lists.
  TestRole* AddRole(int playerIndex, engine::Vector3 at, float yaw = 0);
  TestItem* AddItem(engine::Vector3 at, game::Combat_ItemType type = game::Combat_ItemType::Broke_Static,
                    float hp = 100);
  TestNPC* AddNPC(engine::Vector3 at, int team, int hp = 100);

  game::Combat_Controller* world() { return world_; }
  game::Combat_PlayerController* spawner() { return spawner_; }

  game::Combat_Controller* world_ = nullptr;
  game::Combat_PlayerController* spawner_ = nullptr;
  game::Combat_ItemController* items_ = nullptr;
  game::Combat_NPCController* npcs_ = nullptr;
};

}  // namespace testing_support
