/*
 * Writes small JSON templates and animator controllers into the test app's assets, then spawns
 * copies of them on request. The builders in the unnamed namespace return JSON trees, the
 * fixture's constructor stores them under fixed paths, and Spawn loads a template by such a path.
 * SpawnItem also enters the copy in the item list. Components refer to children by name or path,
 * so a name changed in a builder must change in the strings that point to it.
 */
#include "tests/support/WorldObjectsTest.h"

#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "game/combat/ai/Combat_ActionAI.h"

namespace testing_support {

using engine::Json;

namespace {

// Effects and broken pieces start inactive, so one that is found active later was switched on by
// the code under test.
Json Hidden(const std::string& name, Json position = {0, 0, 0}) {
  return {{"name", name}, {"active", false}, {"position", position}};
}

// The state is stored as the enum's number, cast here, so the JSON follows the enum if its values
// move.
Json Hook(game::CombatRoleState s) { return Json::array({{{"type", "Animator_AniEnter"}, {"RoleState", int(s)}}}); }

// The time is a fraction of the clip, not seconds: 0.9 in the 0.5 s hurt clip comes at 0.45 s.
Json Event(float time, const std::string& name, const std::string& text = "", int i = 0) {
  return {{"time", time}, {"functionName", name}, {"string", text}, {"int", i}};
}

// One condition and a duration of 0, so the change of state has no blend that a test would have to
// wait out.
Json When(const std::string& state, const std::string& parameter, const std::string& mode = "If") {
  return {{"to", state}, {"conditions", Json::array({{{"parameter", parameter}, {"mode", mode}}})}, {"duration", 0}};
}

// A breakable: two hidden pieces either side, the whole model last among the non-effects.
Json Breakable(int type, bool glass, float radius) {
  Json children = Json::array(
      {Hidden("Piece0", {1, 0.5f, 0}), Hidden("Piece1", {-1, 0.5f, 0}), {{"name", "Whole"}, {"position", {0, 0, 0}}}});
  // Every breakable gets all five effects, whatever its type, so a test can also check that the
  // wrong ones stayed off.
  for (const char* e : {"Effect_Hurt", "Effect_HPBroke", "Effect_NormalBroke", "Effect_LittleBoom", "Effect_BigBoom"})
    children.push_back(Hidden(e));
  // The box is 2 high and centred at 1, so it spans 0 to 2 and the pivot lies at the base.
  Json components = Json::array({
      {{"type", "Combat_Item"}, {"ItemType", type}, {"isGlass", glass}, {"ColTriDistance", radius}},
      {{"type", "BoxCollider"}, {"center", {0, 1, 0}}, {"size", {1, 2, 1}}},
  });
  return {{"name", "Item"}, {"components", components}, {"children", children}};
}

// The obstacle has no collider and no children; its strike is timed by the event in its
// controller's clip.
Json Obstacle(int type) {
  Json components = Json::array({
      {{"type", "Animator"}, {"controller", "Anim/TestObstacle"}},
      {{"type", "Combat_Item"},
       {"ItemType", type},
       {"currentHP", 100},
       {"AttackValue", 77},
       {"ObsForce", 600},
       {"ColTriDistance", 3},
       {"ObsAniSpeed", 1}},
  });
  return {{"name", "Obstacle"}, {"components", components}};
}

Json ObstacleController() {
  Json swing = {{"name", "swing"},
                {"clip", {{"length", 1}, {"loop", true}, {"events", Json::array({Event(0.5f, "OnAniObsEvent")})}}}};
  return {{"parameters", Json::array()}, {"defaultState", "swing"}, {"states", Json::array({swing})}};
}

// Melee and shooting soldiers share these numbers; they differ in the flag, the muzzle, the
// controller and the name.
Json Soldier(bool shooter) {
  Json soldier = {{"type", "Combat_NPC_BaseMobaSoldier"},
                  {"Team", 1},
                  {"MaxHP", 1000},
                  {"CurrentHP", 1000},
                  {"AttackValue", 100},
                  {"attackDistance", 2},
                  {"findDistance", 8},
                  {"attackWaitTime", 1.5},
                  {"followTargetTime", {3, 3}},
                  {"MoveSpeedPer", 0.5},
                  {"isShooter", shooter}};
  Json children = Json::array({Hidden("Effect_Hurt"), Hidden("Effect_Slash")});
  // Both paths start at the soldier's root and must match the "Muzzle" child with its "Flash"
  // added just below.
  if (shooter) {
    soldier["bulletPos"] = "Muzzle";
    soldier["beginShotEffectObj"] = "Muzzle/Flash";
    children.push_back({{"name", "Muzzle"}, {"position", {0, 1.2, 0.5}}, {"children", Json::array({Hidden("Flash")})}});
  }
  // The soldier's JSON is copied into the list here, so any change to it has to come before this
  // line.
  Json components = Json::array({
      {{"type", "Rigidbody"}, {"mass", 1}, {"drag", 1}, {"constraints", 112}},
      {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
      {{"type", "Animator"}, {"controller", shooter ? "Anim/TestShooter" : "Anim/TestSoldier"}},
      soldier,
  });
  return {{"name", shooter ? "Shooter" : "Soldier"}, {"components", components}, {"children", children}};
}

// A tank, helicopter or tower: `npc` is its component; `gun` the part that carries the muzzle.
Json Vehicle(Json npc, const std::string& gun, bool pieces, Json extraParts = Json::array()) {
  // The muzzle sits inside the gun, which sits inside "Whole", giving the path
  // Whole/Turret/Muzzle/Flash when the gun is called "Turret". With the gun 1.5 up and the muzzle
  // 1.5 along z, shots start at (0, 1.5, 1.5) from the root.
  Json muzzle = {{"name", "Muzzle"}, {"position", {0, 0, 1.5}}, {"children", Json::array({Hidden("Flash")})}};
  Json parts = extraParts;
  parts.push_back({{"name", gun}, {"position", {0, 1.5, 0}}, {"children", Json::array({muzzle})}});
  Json children = Json::array();
  // Pieces go in ahead of "Whole", the same order as in a breakable; without them "Whole" is the
  // first child.
  if (pieces) children = Json::array({Hidden("Piece0", {1.5, 0.5, 0}), Hidden("Piece1", {-1.5, 0.5, 0})});
  children.push_back({{"name", "Whole"}, {"children", parts}});
  children.push_back(Hidden("Effect_BigBoom"));
  children.push_back(Hidden("Effect_Hurt"));
  Json components = Json::array({{{"type", "BoxCollider"}, {"center", {0, 0.75, 0}}, {"size", {3, 1.5, 3}}}, npc});
  return {{"name", "Vehicle"}, {"components", components}, {"children", children}};
}

}  // namespace

// Attack and hurt have no exit at the end of their clips. They return to idle only on AttackOver
// and HurtOver, which the code receiving the "over" events has to set.
Json TestSoldierController(const Json& strikeEvent) {
  using S = game::CombatRoleState;
  // The caller's strike goes in second, so its time should lie between 0.2 and 0.6 to keep the
  // list in time order; both controllers built here use 0.4.
  Json attackEvents = Json::array({Event(0.2f, "OnAniAttackEffectEvent"), strikeEvent,
                                   Event(0.6f, "OnAniAttackMoveEvent", "", 50), Event(0.9f, "OnAniAttackOverEvent")});
  Json states = Json::array({
      {{"name", "idle"},
       {"clip", {{"length", 1}, {"loop", true}}},
       {"behaviours", Hook(S::Idle)},
       {"transitions", Json::array({When("walk", "Moving")})}},
      {{"name", "walk"},
       {"clip", {{"length", 1}, {"loop", true}}},
       {"behaviours", Hook(S::Moving)},
       {"transitions", Json::array({When("idle", "Moving", "IfNot")})}},
      {{"name", "attack"},
       {"clip", {{"length", 1}, {"events", attackEvents}}},
       {"behaviours", Hook(S::Attack)},
       {"transitions", Json::array({When("idle", "AttackOver")})}},
      {{"name", "hurt"},
       {"clip", {{"length", 0.5}, {"events", Json::array({Event(0.9f, "OnAniHurtOverEvent")})}}},
       {"behaviours", Hook(S::Hurt)},
       {"transitions", Json::array({When("idle", "HurtOver")})}},
      {{"name", "dead"}, {"clip", {{"length", 1}}}, {"behaviours", Hook(S::Dead)}},
  });
  Json any = Json::array();
  // Spelling out the first pair's type lets the other two be plain braces.
  for (const auto& [to, trigger] : {std::pair{"attack", "Attack"}, {"hurt", "Hurt"}, {"dead", "Dead"}}) {
    Json t = When(to, trigger);
    // A second hit during the hurt clip can start it again, and likewise for a new attack during
    // an attack.
    t["canTransitionToSelf"] = true;
    any.push_back(t);
  }
  // Moving is a bool because idle and walk test it both ways and it must hold its value between
  // frames; the others are triggers, one-off signals.
  Json parameters = Json::array({{{"name", "Moving"}, {"type", "bool"}}});
  for (const char* t : {"Attack", "AttackOver", "Hurt", "HurtOver", "Dead"})
    parameters.push_back({{"name", t}, {"type", "trigger"}});
  return {{"parameters", parameters}, {"defaultState", "idle"}, {"states", states}, {"anyStateTransitions", any}};
}

// Files are written with ".json", while controllers and prefabs are referred to without it:
// "Anim/TestObstacle" is Anim/TestObstacle.json.
WorldObjectsTest::WorldObjectsTest() {
  app_.AddAsset("Anim/TestObstacle.json", ObstacleController().dump());
  app_.AddAsset("Anim/TestSoldier.json",
                TestSoldierController(Event(0.4f, "OnAniAttackTriEvent", "HitType=Circle;Distance=3")).dump());
  app_.AddAsset("Anim/TestShooter.json", TestSoldierController(Event(0.4f, "OnAniShotEvent")).dump());
  app_.AddAsset("Prefabs/Test/Tree.json", Breakable(1, false, 5).dump());
  app_.AddAsset("Prefabs/Test/Building.json", Breakable(0, false, 5).dump());
  app_.AddAsset("Prefabs/Test/Glass.json", Breakable(1, true, 2).dump());
  app_.AddAsset("Prefabs/Test/ObsHitUp.json", Obstacle(2).dump());
  app_.AddAsset("Prefabs/Test/ObsForceUp.json", Obstacle(3).dump());
  app_.AddAsset("Prefabs/Test/Soldier.json", Soldier(false).dump());
  app_.AddAsset("Prefabs/Test/Shooter.json", Soldier(true).dump());
  // Settings common to all three vehicles; each copies them and adds its own. The paths hold only
  // while Vehicle is given "Turret" as the gun's name, which is why the helicopter uses it too.
  const Json gun = {
      {"Team", 1}, {"beginShotEffect", "Whole/Turret/Muzzle/Flash"}, {"bulletPos", "Whole/Turret/Muzzle"}};
  Json tank = gun;
  tank["type"] = "Combat_NPC_Tank";
  tank["turret"] = "Whole/Turret";
  app_.AddAsset("Prefabs/Test/Tank.json", Vehicle(tank, "Turret", true).dump());
  Json heli = gun;
  heli["type"] = "Combat_NPC_Heli";
  heli["rotor"] = "Whole/Rotor";
  heli["rotor2"] = "Whole/TailRotor";
  // The rotors become children of "Whole" beside the gun, where the two rotor paths above look for
  // them.
  const Json rotors = Json::array({{{"name", "Rotor"}, {"position", {0, 2, 0}}},
                                   {{"name", "TailRotor"}, {"position", {0, 1.5, -2}}, {"rotation", {0, 0, 90}}}});
  app_.AddAsset("Prefabs/Test/Heli.json", Vehicle(heli, "Turret", true, rotors).dump());
  Json tower = gun;
  tower["type"] = "Combat_NPC_MobaTower";
  tower["turret"] = "Whole/Turret";
  // Both are set to 500, so the tower starts at full health.
  tower["MaxHP"] = tower["CurrentHP"] = 500;
  tower["AttackValue"] = 120;
  tower["attckDistance"] = 15;
  tower["shotTime"] = 1;
  tower["findAttackTime"] = {2, 2};
  app_.AddAsset("Prefabs/Test/Tower.json", Vehicle(tower, "Turret", false).dump());
  // An empty object is enough for the blast effect that the bullet below names by path.
  app_.AddAsset("Prefabs/Test/Boom.json", R"({"name": "Boom"})");
  const Json bullet = {
      {"name", "Bullet"},
      {"components",
       Json::array({
           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
           {{"type", "Combat_Bullet_War"}, {"Speed", 30}, {"distance", 3}, {"BoomEffectPrefab", "Prefabs/Test/Boom"}},
       })}};
  // This one goes under "Prefab", not "Prefabs/Test" like the rest.
  app_.AddAsset("Prefab/Bullet/0.json", bullet.dump());
}

// Each call makes a new copy and enters it in no list; the yaw turns it about the vertical axis.
engine::GameObject* WorldObjectsTest::Spawn(const std::string& tpl, engine::Vector3 at, float yaw) {
  return engine::Object::Instantiate(*app_->assets().Require<engine::Template>(tpl), at,
                                     engine::Quaternion::Euler(0, yaw, 0));
}

// The template needs a Combat_Item on its root object, since the lookup does not search the
// children and its result is listed as it is.
game::Combat_Item* WorldObjectsTest::SpawnItem(const std::string& tpl, engine::Vector3 at) {
  auto* item = Spawn(tpl, at)->GetComponent<game::Combat_Item>();
  items_->Items.emplace_back(item);
  return item;
}

void WorldObjectsTest::ParkFighters() {
  for (const auto& r : spawner_->Players) {
    if (!r) continue;
    // The brain goes off first so that it cannot walk the fighter back out; a fighter without one
    // is still moved.
    if (auto* ai = r->GetComponent<game::Combat_ActionAI>()) ai->SetEnabled(false);
    // Fighters stand 6 apart along x: index 0 at -35, index 1 at -29, index 5 at -5.
    Place(r.get(), {-35.0f + 6 * static_cast<float>(r->PlayerIndex), 0, -35});
  }
}

// A missing child also gives false, so a misspelt name looks like an effect that is off. Only the
// object's own switch counts: it reads as on even under a hidden parent.
bool WorldObjectsTest::EffectOn(engine::GameObject* owner, const std::string& name) {
  engine::Transform* t = owner->transform()->Find(name);
  return t && t->gameObject()->activeSelf();
}

}  // namespace testing_support
