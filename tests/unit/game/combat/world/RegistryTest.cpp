#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/CombatTest.h"

using game::Combat_BaseOBJ;
using game::Combat_Controller;
using game::Combat_GetObjType;
using testing_support::CombatTest;

namespace {

constexpr float kAny = Combat_Controller::kNoLimit;

class Registry : public CombatTest {
 protected:
  // Mode numbers are the mode types: 1 SingleTimer (solo), 3 TeamKillCount (teams 0, 0, 0, 1, 1, 1).
  void Open(int mode) {
    UseAllModes();
    StartRound(mode);
    BuildArena(0);
  }
  static bool Holds(const std::vector<Combat_BaseOBJ*>& list, const Combat_BaseOBJ* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  }
};

TEST_F(Registry, WithoutASelfEveryLivingObjectOfTheKindsInFighterNPCItemOrder) {
  Open(3);
  auto* item = AddItem({50, 0, 0});
  auto* npc = AddNPC({-50, 0, 0}, 0);
  auto* mate = AddRole(1, {1, 0, 0});
  auto* foe = AddRole(3, {2, 0, 0});
  auto* down = AddRole(4, {3, 0, 0});
  P(4).isDead = true;
  AddItem({0, 0, 9}, game::Combat_ItemType::Broke_Static, 0);  // broken
  EXPECT_EQ(world()->GetAliveOBJ(nullptr, Combat_GetObjType::RoleAndNPC, false, false, 1),
            (std::vector<Combat_BaseOBJ*>{mate, foe, npc}));
  EXPECT_EQ(world()->GetAliveOBJ(nullptr, Combat_GetObjType::NPCAndItem, false, false, kAny),
            (std::vector<Combat_BaseOBJ*>{npc, item}));
  EXPECT_EQ(world()->GetAliveOBJ(nullptr, Combat_GetObjType::RoleAndItem, false, false, kAny),
            (std::vector<Combat_BaseOBJ*>{mate, foe, item}));
  EXPECT_EQ(world()->GetNearestOBJ(nullptr, Combat_GetObjType::Role, false, false, kAny), nullptr);
  EXPECT_FALSE(Holds(world()->GetAliveOBJ(nullptr, Combat_GetObjType::Role, false, false, kAny), down));
  EXPECT_TRUE(world()->GetAliveOBJ(nullptr, static_cast<Combat_GetObjType>(9), false, false, kAny).empty());
}

TEST_F(Registry, TeamsDecideOpponentsOnlyInTeamModesSaveForTheArenasArmy) {
  UseAllModes();
  BuildArena(0);
  for (int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    StartRound(mode);
    spawner()->Players.clear();
    npcs_->NPCs.clear();
    auto* self = AddRole(0, {0, 0, 0});
    auto* mate = AddRole(1, {1, 0, 0});
    auto* foe = AddRole(4, {2, 0, 0});
    auto* loner = AddNPC({3, 0, 0}, -1);
    auto* teamNpc = AddNPC({4, 0, 0}, 0);
    const auto found = world()->GetAliveOBJ(self, Combat_GetObjType::RoleAndNPC, false, false, kAny);
    EXPECT_FALSE(Holds(found, self)) << "never its own opponent";
    EXPECT_EQ(Holds(found, mate), mode == 1);
    EXPECT_TRUE(Holds(found, foe));
    EXPECT_TRUE(Holds(found, loner)) << "team -1 is everybody's opponent";
    EXPECT_EQ(Holds(found, teamNpc), mode == 1);
    EXPECT_TRUE(Holds(world()->GetAliveOBJ(self, Combat_GetObjType::Role, true, false, kAny), mate))
        << "the team check passed";
    // The arena's soldiers, vehicles and towers of one team are one army in every mode: they
    // spare each other and fight every fighter and every NPC of another team.
    auto* tower = AddNPC({5, 0, 0}, 2);
    auto* comrade = AddNPC({6, 0, 0}, 2);
    const auto army = world()->GetAliveOBJ(tower, Combat_GetObjType::RoleAndNPC, false, false, kAny);
    EXPECT_FALSE(Holds(army, comrade));
    EXPECT_TRUE(Holds(army, self));
    EXPECT_TRUE(Holds(army, teamNpc)) << "another team";
    EXPECT_TRUE(Holds(army, loner));
    EXPECT_TRUE(Holds(world()->GetAliveOBJ(tower, Combat_GetObjType::NPC, true, false, kAny), comrade));
  }
}

TEST_F(Registry, ADeadSelfFindsNobodyUnlessItsDeathIsPassed) {
  Open(1);
  auto* self = AddRole(0, {0, 0, 0});
  auto* other = AddRole(1, {1, 0, 0});
  P(0).isReliving = true;
  EXPECT_TRUE(world()->GetAliveOBJ(self, Combat_GetObjType::Role, false, false, kAny).empty());
  EXPECT_EQ(world()->GetRandOBJ(self, Combat_GetObjType::Role, false, false, kAny), nullptr);
  EXPECT_EQ(world()->GetAliveOBJ(self, Combat_GetObjType::Role, false, true, kAny),
            (std::vector<Combat_BaseOBJ*>{other}));
}

TEST_F(Registry, DistancesAreStrictAndNearestHasAHorizon) {
  Open(1);
  auto* self = AddRole(0, {0, 0, 0});
  auto* atFive = AddRole(1, {0, 0, 5});
  auto* far = AddRole(2, {10000, 0, 0});
  EXPECT_FALSE(Holds(world()->GetAliveOBJ(self, Combat_GetObjType::Role, false, false, 5), atFive));
  EXPECT_TRUE(Holds(world()->GetAliveOBJ(self, Combat_GetObjType::Role, false, false, 5.01f), atFive));
  EXPECT_TRUE(Holds(world()->GetAliveOBJ(self, Combat_GetObjType::Role, false, false, kAny), far));
  atFive->transform()->SetPosition({20000, 0, 0});
  EXPECT_EQ(world()->GetNearestOBJ(self, Combat_GetObjType::Role, false, false, kAny), nullptr)
      << "10000 or more away is out of reach of an unlimited nearest query";
  EXPECT_TRUE(world()->isNoSameTeamAndAlive(false, false, false, kAny, self->transform(), far->transform()));
  EXPECT_FALSE(world()->isNoSameTeamAndAlive(false, false, true, kAny, self->transform(), far->transform()));
}

TEST_F(Registry, TheNearestWinsAndTiesKeepTheEarlierKind) {
  Open(1);
  auto* self = AddRole(0, {0, 0, 0});
  auto* npc = AddNPC({0, 0, 3}, -1);
  auto* item = AddItem({3, 0, 0});
  auto* fighter = AddRole(1, {0, 0, -3});
  // Fighters come before NPCs, NPCs before items, whatever their order of creation.
  EXPECT_EQ(world()->GetNearestOBJ(self, Combat_GetObjType::NPCAndItem, false, false, kAny), npc);
  EXPECT_EQ(world()->GetNearestOBJ(self, Combat_GetObjType::RoleAndNPC, false, false, kAny), fighter);
  item->transform()->SetPosition({2.9f, 0, 0});
  EXPECT_EQ(world()->GetNearestOBJ(self, Combat_GetObjType::RoleAndItem, false, false, kAny), item);
  EXPECT_EQ(world()->GetNearestOBJ(self, Combat_GetObjType::RoleAndItem, false, false, 2.9f), nullptr);
  for (int i = 0; i < 20; ++i) {
    Combat_BaseOBJ* r = world()->GetRandOBJ(self, Combat_GetObjType::NPCAndItem, false, false, kAny);
    EXPECT_TRUE(r == npc || r == item);
  }
}

TEST_F(Registry, TheInstanceIsFoundAgainInTheNextArena) {
  Open(1);
  EXPECT_EQ(Combat_Controller::Instance(), world());
  engine::Object::DestroyImmediate(world()->gameObject());
  EXPECT_EQ(Combat_Controller::Instance(), nullptr);
  auto* next = engine::GameObject::Create("Combat_Controller")->AddComponent<Combat_Controller>();
  EXPECT_EQ(Combat_Controller::Instance(), next);
}

}  // namespace
