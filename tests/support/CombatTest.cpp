#include "tests/support/CombatTest.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace testing_support {

using engine::Json;

bool TestRole::IsDead() const {
  const game::IODataRoundPlayer& p = game::IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(PlayerIndex));
  return p.isDead || p.isReliving;
}

namespace {

Json Hook(game::CombatRoleState s) { return Json::array({{{"type", "Animator_AniEnter"}, {"RoleState", int(s)}}}); }

Json Event(float time, const std::string& name, const std::string& text = "", int i = 0, float f = 0) {
  return {{"time", time}, {"functionName", name}, {"string", text}, {"int", i}, {"float", f}};
}

Json To(const std::string& state, const std::string& parameter, const std::string& mode) {
  return {{"to", state}, {"conditions", Json::array({{{"parameter", parameter}, {"mode", mode}}})}, {"duration", 0}};
}

}  // namespace

Json TestFighterController(const std::string& comboStrike, const std::string& skillStrike) {
  using S = game::CombatRoleState;
  Json states = Json::array();
  states.push_back({{"name", "idle"},
                    {"clip", {{"length", 1}, {"loop", true}}},
                    {"behaviours", Hook(S::Idle)},
                    {"transitions", Json::array({To("walk", "Moving", "If")})}});
  states.push_back({{"name", "walk"},
                    {"clip", {{"length", 1}, {"loop", true}}},
                    {"behaviours", Hook(S::Moving)},
                    {"transitions", Json::array({To("idle", "Moving", "IfNot")})}});
  for (int step = 1; step <= 3; ++step) {
    Json events = Json::array({Event(0.2f, "OnAniAttackEffectEvent", "", step - 1, 0.3f),
                               Event(0.4f, "OnAniAttackTriEvent", comboStrike), Event(0.95f, "OnAniAttackOverEvent")});
    states.push_back({{"name", "ComboAttack" + std::to_string(step)},
                      {"clip", {{"length", 1}, {"events", events}}},
                      {"behaviours", Hook(S::Attack)},
                      {"transitions", Json::array({To("idle", "AttackOver", "If")})}});
  }
  for (int n = 0; n < 8; ++n) {
    Json events = Json::array({Event(0.3f, "OnAniSkillTriEvent", skillStrike), Event(0.9f, "OnAniSkillOverEvent")});
    states.push_back({{"name", "Skill" + std::to_string(n)},
                      {"clip", {{"length", 1}, {"events", events}}},
                      {"behaviours", Hook(S::Skill)}});
  }
  states.push_back({{"name", "Jump"},
                    {"clip", {{"length", 1}, {"loop", true}}},
                    {"behaviours", Hook(S::Jump)},
                    {"transitions", Json::array({To("idle", "Jumping", "IfNot")})}});
  for (const char* reaction : {"Hurt", "Hit"})
    states.push_back({{"name", reaction},
                      {"clip", {{"length", 0.5}, {"events", Json::array({Event(0.9f, "OnAniHurtOverEvent")})}}},
                      {"behaviours", Hook(S::Hurt)},
                      {"transitions", Json::array({To("idle", "HurtOver", "If")})}});
  states.push_back({{"name", "Dead"}, {"clip", {{"length", 1}}}, {"behaviours", Hook(S::Dead)}});
  Json parameters = Json::array();
  for (const char* b : {"Moving", "Jumping"}) parameters.push_back({{"name", b}, {"type", "bool"}});
  parameters.push_back({{"name", "ComboCount"}, {"type", "int"}});
  for (const char* t : {"AttackOver", "HurtOver", "Dead", "Hit", "Hurt"})
    parameters.push_back({{"name", t}, {"type", "trigger"}});
  return {{"parameters", parameters}, {"defaultState", "idle"}, {"states", states}};
}

Json TestFighterTemplate(const std::string& controller) {
  auto hidden = [](const std::string& name) { return Json{{"name", name}, {"active", false}}; };
  Json children = Json::array();
  for (const char* e : {"Effect_Born", "Effect_AddHP", "Effect_Hurt", "NormalSlash0", "NormalSlash1", "NormalSlash2"})
    children.push_back(hidden(e));
  Json folders = Json::array();
  for (int n = 0; n < 8; ++n) {
    const std::string s = "Skill" + std::to_string(n);
    folders.push_back({{"name", std::to_string(n)}, {"children", Json::array({hidden(s + "_A"), hidden(s + "_B")})}});
  }
  children.push_back({{"name", "Effect_Skill"}, {"children", folders}});
  Json components = Json::array({
      {{"type", "Rigidbody"}, {"mass", 3}, {"drag", 1}, {"constraints", 112}},
      {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}},
      {{"type", "Animator"}, {"controller", controller}},
      {{"type", "Combat_ActionRole"}},
  });
  return {{"name", "TestFighter"}, {"components", components}, {"children", children}};
}

CombatTest::CombatTest() {
  app_.AddAsset("Anim/TestFighter.json", TestFighterController().dump());
  app_.AddAsset("Prefabs/TestFighter.json", TestFighterTemplate().dump());
  // The bots' floating bars: an empty object is enough where no HUD draws them.
  app_.AddAsset("Prefab/UI/IO3DHPBar.json", R"({"name": "IO3DHPBar"})");
}

void CombatTest::ChangeCombatSettings(const std::function<void(Json&)>& change) {
  Json doc = Json::parse(cos_->TrapSettingJsonStr);
  change(doc["Combat_Setting"]);
  cos_->SetTrapSettingJsonStr(doc.dump());
}

void CombatTest::BuildArena(int points) {
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {80, 1, 80};
  engine::GameObject::Create("Effect_Controller")->AddComponent<game::Effect_Controller>();

  engine::GameObject* players = engine::GameObject::Create("PlayerSpawner");
  for (int i = 0; i < points; ++i) {
    engine::GameObject* p = engine::GameObject::Create("Point" + std::to_string(i));
    p->transform()->SetParent(players->transform());
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(points);
    const float rad = a * engine::Mathf::Deg2Rad;
    p->transform()->SetPosition({8 * std::sin(rad), 0, 8 * std::cos(rad)});
    p->transform()->SetEulerAngles({0, a + 180, 0});
  }
  spawner_ = players->AddComponent<game::Combat_PlayerController>();
  engine::AssetRef<engine::Template> tpl("Prefabs/TestFighter",
                                         app_->assets().Require<engine::Template>("Prefabs/TestFighter"));
  spawner_->rolePrefab.assign(8, tpl);
  items_ = engine::GameObject::Create("ItemSpawner")->AddComponent<game::Combat_ItemController>();
  npcs_ = engine::GameObject::Create("NPCSpawner")->AddComponent<game::Combat_NPCController>();
  engine::GameObject* registry = engine::GameObject::Create("Combat_Controller");
  world_ = registry->AddComponent<game::Combat_Controller>();
  world_->playerController.Reset(spawner_);
  world_->itemController.Reset(items_);
  world_->npcController.Reset(npcs_);
}

void CombatTest::OpenArena(int mode, int points, bool gaming) {
  game::IOManagerData::SetRoundMode(mode);
  game::IOManagerData::RandRoundPlayer();
  gc();
  BuildArena(points);
  app_->Step();
  if (gaming) game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
}

game::Combat_ActionRole* CombatTest::Fighter(int i) {
  for (const auto& r : spawner_->Players)
    if (r && r->PlayerIndex == i) return dynamic_cast<game::Combat_ActionRole*>(r.get());
  return nullptr;
}

void CombatTest::Place(game::Combat_BaseOBJ* obj, engine::Vector3 at, float yaw) {
  obj->transform()->SetPosition(at);
  obj->transform()->SetEulerAngles({0, yaw, 0});
}

bool CombatTest::StepUntil(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    app_->Step();
  }
  return done();
}

TestRole* CombatTest::AddRole(int playerIndex, engine::Vector3 at, float yaw) {
  auto* r = engine::GameObject::Create("Role" + std::to_string(playerIndex))->AddComponent<TestRole>();
  r->PlayerIndex = playerIndex;
  Place(r, at, yaw);
  spawner_->Players.emplace_back(r);
  return r;
}

TestItem* CombatTest::AddItem(engine::Vector3 at, game::Combat_ItemType type, float hp) {
  auto* item = engine::GameObject::Create("Item")->AddComponent<TestItem>();
  item->ItemType = type;
  item->currentHP = hp;
  Place(item, at);
  items_->Items.emplace_back(item);
  return item;
}

TestNPC* CombatTest::AddNPC(engine::Vector3 at, int team, int hp) {
  auto* npc = engine::GameObject::Create("NPC")->AddComponent<TestNPC>();
  npc->Team = team;
  npc->CurrentHP = npc->MaxHP = hp;
  Place(npc, at);
  npcs_->NPCs.emplace_back(npc);
  return npc;
}

}  // namespace testing_support
