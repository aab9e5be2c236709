// arena-artview: draws the arena's art to look at while drawing it. Needs a display (under
// Xvfb: xvfb-run -a -s "-screen 0 1280x720x24").
//
//   arena-artview ASSETS_DIR OUT_DIR [SHOT...]   writes OUT_DIR/<shot>*.png
//
// The still shots (items, npcs, obstacles, soldiers, breaking, effects, closeups, city) stand
// every item, NPC and effect on the arena's own ground without the fight's rules: the fight's
// own components (Combat_*) are left out of the copies, so nothing but their looks and
// animations runs, and breaking is drawn with the pieces' own motion.
//
// "play:SEED" plays a timed round of the arena scene (Scenes/FrameGame of ASSETS_DIR) with
// the fight's rules, the bot brain in the human's place and the match camera following it,
// and takes the pictures a player would remember: things breaking and exploding near the
// fighter, a tank firing or breaking, a helicopter, soldiers marching on their road, one every
// twenty seconds, and the whole arena from high above at 30 s and 90 s. "stage:SEED" plays the
// same round but sets those moments up one after another (see Round::Staged), for pictures
// that do not depend on where the bot happens to lead the fighter.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../world/CityLayout.h"
#include "../world/WorldArt.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/WindowedServices.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/camera/Combat_CameraFollow.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "game/combat/objects/Combat_NPC_Heli.h"
#include "game/combat/objects/Combat_NPC_Tank.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::Vector3;
namespace res = combatgen::world::res;
namespace city = combatgen::world::city;

Json Strip(Json j) {
  if (j.contains("components")) {
    Json kept = Json::array();
    for (const Json& c : j["components"])
      if (c.value("type", std::string()).rfind("Combat_", 0) != 0) kept.push_back(c);
    j["components"] = kept;
  }
  if (j.contains("children"))
    for (Json& c : j["children"]) c = Strip(c);
  return j;
}

class Stage {
 public:
  Stage(const std::filesystem::path& assets, const std::filesystem::path& out) : assets_(assets), out_(out) {
    engine::ApplicationConfig cfg;
    cfg.assetsDir = assets.string();
    cfg.dataDir = (out / ".data").string();
    cfg.frameTime = 1.0 / 60;
    cfg.seed = 7;
    app_ = std::make_unique<engine::Application>(cfg);
    engine::WindowedOptions w;
    w.window.vsync = false;
    renderer_ = &engine::OpenWindowedServices(*app_, w);
    camera_ = GameObject::Create("Main Camera");
    auto* cam = camera_->AddComponent<engine::Camera>();
    cam->isMain = true;
    cam->fieldOfView = 50;
    cam->backgroundColor = {0.55f, 0.72f, 0.9f, 1};
    Place("Prefabs/Arena/Arena", {});
  }

  GameObject* Place(const std::string& resource, Vector3 at, float yaw = 0) {
    std::ifstream in(assets_ / (resource + ".json"));
    Json j = Json::parse(in);
    engine::Template t(Strip(j));
    GameObject* o = engine::Object::Instantiate(t, at, engine::Quaternion::Euler(0, yaw, 0));
    return o;
  }

  void Look(Vector3 from, Vector3 to, float fov = 50) {
    camera_->transform()->SetPosition(from);
    camera_->transform()->SetRotation(engine::Quaternion::LookRotation(to - from));
    camera_->GetComponent<engine::Camera>()->fieldOfView = fov;
  }

  void Frames(int n) { app_->StepFrames(n); }

  void Shoot(const std::string& name) {
    app_->Step();
    renderer_->DrawAndCapture().WritePng((out_ / (name + ".png")).string());
    std::cout << "arena-artview: " << name << ".png\n";
  }

  // Starts the breaking of an object: its whole model hides, its pieces show and fly for
  // `steps` fixed steps along the paths the fight gives them (a middle draw of each range).
  static void Break(GameObject* o, int steps) {
    GameObject* whole = nullptr;
    std::vector<GameObject*> pieces;
    for (engine::Transform* c : o->transform()->children()) {
      const std::string& n = c->gameObject()->name();
      if (n.find("Effect") != std::string::npos) continue;
      if (n == "Whole")
        whole = c->gameObject();
      else
        pieces.push_back(c->gameObject());
    }
    if (whole) whole->SetActive(false);
    int k = 0;
    for (GameObject* p : pieces) {
      p->SetActive(true);
      Vector3 at = p->transform()->localPosition();
      Vector3 dire = Vector3(at.x, 0, at.z).normalized();
      float up = 0.024f + 0.012f * static_cast<float>(k++ % 3);
      Vector3 pos = at;
      for (int s = 0; s < steps; ++s) {
        up -= 0.0021f;
        pos = pos + Vector3(dire.x * 0.015f, up, dire.z * 0.015f) * 10;
      }
      p->transform()->SetLocalPosition(pos);
      p->transform()->SetLocalEulerAngles(
          {static_cast<float>(steps) * 7.0f * (k % 2 ? 1 : -1), 0, static_cast<float>(steps) * 5.0f});
    }
  }

  static GameObject* Child(GameObject* o, const std::string& name) {
    engine::Transform* t = o->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  static void Show(GameObject* o, const std::string& effect) {
    if (GameObject* e = Child(o, effect)) e->SetActive(true);
  }
  static void Play(GameObject* o, const std::string& state, float at) {
    if (auto* a = o->GetComponent<engine::Animator>()) a->Play(state, at);
  }

 private:
  std::filesystem::path assets_, out_;
  std::unique_ptr<engine::Application> app_;
  engine::Renderer* renderer_ = nullptr;
  GameObject* camera_ = nullptr;
};

using Shot = std::function<void(Stage&)>;

void Items(Stage& s) {
  const char* items[] = {res::kTree,      res::kBuilds[0], res::kBuilds[1],
                         res::kBuilds[2], res::kBuilds[3], res::kBuilds[4]};
  for (int k = 0; k < 6; ++k) s.Place(items[k], {-12.5f + 5.0f * k, 0, 24});
  s.Look({0, 6.5f, 9}, {0, 1.5f, 24}, 55);
  s.Frames(2);
  s.Shoot("items");
  s.Look({-4, 4.5f, 37}, {0, 1.5f, 24}, 60);
  s.Shoot("items_back");
}

void Npcs(Stage& s) {
  for (int k = 0; k < res::kNpcCount; ++k)
    s.Place(res::kNpcs[k], {-10.0f + 5.0f * k, k == 0 ? 2.0f : 0.0f, 24}, 180 + 25.0f * (k - 2));
  s.Look({0, 5, 11}, {0, 1.3f, 24}, 55);
  s.Frames(30);
  s.Shoot("npcs");
}

void Obstacles(Stage& s) {
  GameObject* launcher = s.Place(res::kObstacles[0], {-3, 0, 22});
  GameObject* stomper = s.Place(res::kObstacles[1], {3.5f, 0, 22});
  s.Look({0, 5, 12}, {0, 1.2f, 22}, 50);
  s.Frames(2);
  s.Shoot("obstacles_rest");
  Stage::Play(launcher, "Launch", 0.86f);
  Stage::Play(stomper, "Stomp", 0.87f);
  s.Frames(2);
  s.Shoot("obstacles_strike");
  Stage::Play(launcher, "Launch", 0.7f);
  Stage::Play(stomper, "Stomp", 0.7f);
  s.Frames(2);
  s.Shoot("obstacles_charge");
}

void Soldiers(Stage& s) {
  struct P {
    const char* tpl;
    const char* state;
    float at;
  } poses[] = {{res::kNpcs[3], "Idle", 0},       {res::kNpcs[3], "Run", 0.1f},  {res::kNpcs[3], "Attack", 0.3f},
               {res::kNpcs[3], "Attack", 0.46f}, {res::kNpcs[4], "Run", 0.6f},  {res::kNpcs[4], "Attack", 0.42f},
               {res::kNpcs[4], "Hurt", 0.3f},    {res::kNpcs[4], "Dead", 0.99f}};
  std::vector<GameObject*> made;
  for (int k = 0; k < 8; ++k) made.push_back(s.Place(poses[k].tpl, {-8.4f + 2.4f * k, 0, 22}, k % 2 ? 120.0f : 200.0f));
  s.Frames(2);
  for (int k = 0; k < 8; ++k) Stage::Play(made[k], poses[k].state, poses[k].at);
  for (int k = 0; k < 8; ++k)
    if (std::string(poses[k].state) == "Attack") {
      Stage::Show(made[k], "Effect_Slash");
      Stage::Show(made[k], "BulletPos/Effect_Fire");
    }
  s.Frames(1);
  s.Look({0, 2.6f, 12.5f}, {0, 0.8f, 22}, 58);
  s.Shoot("soldiers");
}

void Breaking(Stage& s) {
  const char* items[] = {res::kTree,      res::kBuilds[0], res::kBuilds[1],
                         res::kBuilds[2], res::kBuilds[3], res::kBuilds[4]};
  const char* effect[] = {"Effect_NormalBroke", "Effect_BigBoom",     "Effect_LittleBoom",
                          "Effect_HPBroke",     "Effect_NormalBroke", "Effect_NormalBroke"};
  std::vector<GameObject*> made;
  for (int k = 0; k < 6; ++k) made.push_back(s.Place(items[k], {-12.5f + 5.0f * k, 0, 24}));
  s.Frames(2);
  for (int k = 0; k < 6; ++k) {
    Stage::Show(made[k], effect[k]);
    Stage::Break(made[k], 10);
  }
  s.Frames(12);
  s.Look({0, 7, 7}, {0, 1.5f, 24}, 58);
  s.Shoot("breaking");
  GameObject* tank = s.Place(res::kNpcs[1], {-4, 0, 12}, 160);
  GameObject* heli = s.Place(res::kNpcs[0], {4, 2, 12}, 200);
  s.Frames(2);
  Stage::Show(tank, "Effect_BigBoom");
  Stage::Show(heli, "Effect_BigBoom");
  Stage::Break(tank, 8);
  Stage::Break(heli, 8);
  s.Frames(10);
  s.Look({0, 5, 1}, {0, 1.5f, 12}, 55);
  s.Shoot("vehicles_breaking");
}

void Effects(Stage& s) {
  const char* names[] = {"Effect_HPBroke", "Effect_NormalBroke", "Effect_LittleBoom", "Effect_BigBoom"};
  for (int frame : {6, 18, 36}) {
    std::vector<GameObject*> made;
    for (int k = 0; k < 4; ++k) {
      GameObject* b = s.Place(res::kBuilds[3], {-15.0f + 10.0f * k, 0, 30});
      Stage::Child(b, "Whole")->SetActive(false);
      made.push_back(b);
    }
    s.Frames(1);
    for (int k = 0; k < 4; ++k) Stage::Show(made[k], names[k]);
    s.Frames(frame);
    s.Look({0, 12, 6}, {0, 1, 30}, 60);
    s.Shoot("effects_" + std::to_string(frame));
    for (GameObject* b : made) engine::Object::Destroy(b);
    s.Frames(1);
  }
  GameObject* tank = s.Place(res::kNpcs[1], {0, 0, 24}, 200);
  s.Frames(1);
  Stage::Show(tank, "Whole/Turret/Effect_Fire");
  GameObject* bullet = s.Place(res::kBullet0, {-1.2f, 1.45f, 21}, 200);
  (void)bullet;
  GameObject* burst = s.Place(res::kBulletBurst, {-3.5f, 0, 16});
  (void)burst;
  s.Frames(5);
  s.Look({4, 3, 15}, {-1, 1.2f, 21}, 50);
  s.Shoot("tank_fires");
}

// The break effects as near as the match camera sees them (it looks down 30 degrees from about
// 7.7 behind the fighter): two crate stacks a few steps ahead, their effects a few frames in
// and later on.
void Closeups(Stage& s) {
  const char* pairs[][2] = {{"Effect_BigBoom", "Effect_LittleBoom"}, {"Effect_HPBroke", "Effect_NormalBroke"}};
  for (int pair = 0; pair < 2; ++pair)
    for (int frame : {4, 10, 20, 34}) {
      std::vector<GameObject*> made;
      for (int k = 0; k < 2; ++k) {
        GameObject* b = s.Place(res::kBuilds[3], {-3.5f + 7.0f * k, 0, 30});
        Stage::Child(b, "Whole")->SetActive(false);
        made.push_back(b);
      }
      s.Frames(1);
      for (int k = 0; k < 2; ++k) Stage::Show(made[k], pairs[pair][k]);
      s.Frames(frame);
      s.Look({0, 5.25f, 30 - 9.5f}, {0, 1.2f, 30}, 50);
      s.Shoot("closeup" + std::to_string(pair) + "_" + std::to_string(frame));
      for (GameObject* b : made) engine::Object::Destroy(b);
      s.Frames(1);
    }
}

// The arena as the spawners fill it: every lot built, a tree on every tree spot, the posts
// taken in turn by each NPC and obstacle.
void City(Stage& s) {
  for (const city::Spot& t : city::TreeSpots())
    s.Place(res::kTree, {static_cast<float>(t.x), 0, static_cast<float>(t.z)});
  for (const city::Lot& l : city::Lots())
    s.Place(res::kBuilds[l.build], {static_cast<float>(l.x), 0, static_cast<float>(l.z)});
  const char* onPost[] = {res::kNpcs[1], res::kObstacles[0], res::kNpcs[2], res::kNpcs[3],
                          res::kNpcs[0], res::kObstacles[1], res::kNpcs[4]};
  int k = 0;
  for (const city::Post& p : city::Posts()) {
    const char* t = onPost[k++ % 7];
    float y = std::string(t) == res::kNpcs[0] ? 2.0f : 0.0f;
    s.Place(t, {static_cast<float>(p.x), y, static_cast<float>(p.z)}, static_cast<float>(p.yaw));
  }
  s.Frames(30);
  s.Look({0, 150, 44}, {0, 0, 44.5f}, 50);
  s.Shoot("city_above");
  s.Look({-2, 45, -40}, {0, 0, 40}, 50);
  s.Shoot("city_south");
  s.Look({0, 5.25f, -5.6f}, {0, 2, 6}, 50);
  s.Shoot("city_plaza_north");
  s.Look({3, 5, 28}, {0, 2, 44}, 50);
  s.Shoot("city_town");
  s.Look({-14, 4.5f, 20}, {-17, 1.5f, 40}, 50);
  s.Shoot("city_road");
  s.Look({6, 5, 0}, {12, 1.5f, 12}, 50);
  s.Shoot("city_crescent");
}

// The photographer of a played round.
class Round {
 public:
  Round(const std::filesystem::path& assets, const std::filesystem::path& out, unsigned seed) : out_(out), seed_(seed) {
    engine::ApplicationConfig cfg;
    cfg.assetsDir = assets.string();
    cfg.dataDir = (out / ".data").string();
    cfg.frameTime = 1.0 / 60;
    cfg.seed = seed;
    app_ = std::make_unique<engine::Application>(cfg);
    engine::WindowedOptions w;
    w.window.vsync = false;
    renderer_ = &engine::OpenWindowedServices(*app_, w);
    // What the start would have left behind: the boot object with storage, and the settings.
    GameObject* main = GameObject::Create("Main");
    main->AddComponent<game::FrameInit>();
    main->AddComponent<game::PlayerPrefsManager>();
    GameObject* cosObject = GameObject::Create("COSDataManager");
    engine::Object::DontDestroyOnLoad(cosObject);
    auto* cos = cosObject->AddComponent<game::COSDataManager>();
    cos->GameType = "Trap_Setting";
    std::ifstream in(ARENA_BUNDLED_SETTINGS);
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (doc.empty())
      throw std::runtime_error(std::string("cannot read the settings document ") + ARENA_BUNDLED_SETTINGS);
    cos->SetTrapSettingJsonStr(doc);
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
    game::Combat_ActionRole::SetBotDrivesHuman(true);
    app_->scenes().LoadSceneNow("FrameGame");
  }

  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
      app_->Step();
      Watch(f);
      if (due_ == f) Shoot(dueName_);
      if (f % 1200 == 1199) Shoot("every20s");
      if (f == 1800 || f == 5400) Overview();
    }
  }

  // The same round, with the moments a player would remember set up in it one after another:
  // the fighter is put (brain off) behind the soldiers on their road, the arena is seen from
  // high above, then he stands before a helicopter, beside a tank as it fires, and before a
  // building that explodes big, one that explodes small, one that only breaks and one that
  // heals; each is set off by the fight's own rules and seen through the match camera.
  void Staged() {
    prefix_ = "stage";
    while (game::IOManagerData::RoundData->GameState != game::IOGameState::Gaming) Step(1);
    if (auto* ai = HeroRole() ? HeroRole()->GetComponent<game::Combat_ActionAI>() : nullptr) ai->SetEnabled(false);
    Lane();
    Overview();
    Heli();
    Tank();
    Explode(game::Combat_ItemBrokeEffectType::BigBoom, "bigboom", 9.5f, {9, 16, 30});
    Explode(game::Combat_ItemBrokeEffectType::LittleBoom, "littleboom", 7, {9, 16});
    Explode(game::Combat_ItemBrokeEffectType::None, "break", 9, {5, 12});
    Explode(game::Combat_ItemBrokeEffectType::AddHP, "heal", 7, {10});
  }

 private:
  game::Combat_ActionRole* HeroRole() const {
    auto t = game::Combat_CameraFollow::FollowTarget;
    return t ? t->gameObject()->GetComponent<game::Combat_ActionRole>() : nullptr;
  }
  void Step(int frames) {
    for (int f = 0; f < frames; ++f) app_->Step();
  }
  // Stands the fighter at `at`, whole again and still, facing `target` with the camera behind.
  void Put(Vector3 at, Vector3 target) {
    game::Combat_ActionRole* hero = HeroRole();
    if (!hero) return;
    const float yaw = std::atan2(target.x - at.x, target.z - at.z) * 180 / 3.14159265f;
    hero->transform()->SetPosition(at);
    hero->transform()->SetEulerAngles({0, yaw, 0});
    if (auto* rb = hero->GetComponent<engine::Rigidbody>()) rb->SetVelocity(Vector3::zero());
    game::IODataRoundPlayer& p = game::IOManagerData::RoundData->roundPlayer[static_cast<size_t>(hero->PlayerIndex)];
    p.currentHP = static_cast<int>(p.roleProperty.Life);
    if (auto* cam = GameObject::Find("Main Camera")) {
      if (auto* follow = cam->GetComponent<game::Combat_CameraFollow>()) follow->rotateValue.x = yaw;
    }
  }
  // The way from `from` to stand in, of the five on the near side of the town, with nothing in
  // the way for `reach` (the fighter and the camera behind him).
  static bool OpenWay(Vector3 from, Vector3& dir, float reach) {
    for (Vector3 d :
         {Vector3(0, 0, -1), Vector3(-0.7f, 0, -0.7f), Vector3(0.7f, 0, -0.7f), Vector3(-1, 0, 0), Vector3(1, 0, 0)}) {
      if (!engine::Physics::Raycast(from + d * 2.6f + Vector3(0, 1.2f, 0), d, reach) &&
          !engine::Physics::Raycast(from + d * 2.6f + Vector3(0, 3.5f, 0), d, reach)) {
        dir = d;
        return true;
      }
    }
    return false;
  }
  void Explode(game::Combat_ItemBrokeEffectType kind, const std::string& name, float away, std::vector<int> shots) {
    auto* items = GameObject::Find("ItemSpawner")->GetComponent<game::Combat_ItemController>();
    for (const auto& item : items->Items) {
      if (!item || item->IsDead() || !item->Explodes(kind) || item->isGlass) continue;
      const Vector3 at = item->transform()->position();
      Vector3 dir;
      if (!OpenWay(at, dir, away + 4)) continue;
      Put(at + dir * away, at);
      Step(20);
      item->currentHP = 1;
      item->HurtByPlayer(HeroRole(), false, -1);
      int done = 0;
      for (int f : shots) {
        Step(f - done);
        done = f;
        Shoot(name);
      }
      Step(60);
      return;
    }
    std::cout << "arena-artview: no standing " << name << " to set off\n";
  }
  template <typename T>
  T* FindNpc() const {
    auto* npcs = GameObject::Find("NPCSpawner")->GetComponent<game::Combat_NPCController>();
    for (const auto& npc : npcs->NPCs)
      if (auto* t = dynamic_cast<T*>(npc.get()); t && !t->IsDead()) return t;
    return nullptr;
  }
  void Heli() {
    auto* heli = FindNpc<game::Combat_NPC_Heli>();
    if (!heli) return void(std::cout << "arena-artview: no helicopter\n");
    const Vector3 at = heli->transform()->position();
    Vector3 dir;
    if (!OpenWay({at.x, 0, at.z}, dir, 10)) dir = {0, 0, -1};
    // Looking a little past it, so its rotor is seen clear of the timer at the top.
    const Vector3 stand = Vector3(at.x, 0, at.z) + dir * 8;
    Put(stand, stand + engine::Quaternion::Euler(0, 25, 0) * (dir * -10.0f));
    Step(30);
    Shoot("heli");
  }
  // The tank picks the fighter standing in its range and fires at him: the picture is taken as
  // the shot leaves the muzzle.
  void Tank() {
    auto* tank = FindNpc<game::Combat_NPC_Tank>();
    if (!tank) return void(std::cout << "arena-artview: no tank\n");
    const Vector3 at = tank->transform()->position();
    Vector3 dir;
    if (!OpenWay(at, dir, 14)) dir = {0, 0, -1};
    const Vector3 stand = at + dir * 10.5f;
    for (int f = 0, shots = 0; f < 1200 && shots < 2; ++f) {
      // Looking 35 degrees past the tank, so its gun, turned on the fighter, is seen from aside.
      if (f % 120 == 0) Put(stand, stand + engine::Quaternion::Euler(0, 35, 0) * (dir * -10.0f));
      const bool was = tank->beginShotEffect && tank->beginShotEffect->activeSelf();
      app_->Step();
      if (!was && tank->beginShotEffect && tank->beginShotEffect->activeSelf()) {
        ++shots;
        Step(1);
        Shoot("tank");
        Step(8);
        Shoot("tankhit");
      }
    }
  }
  // Soldiers on their road, early in the round while they march (most are soon drawn into the
  // fight): the fighter on the road a few steps behind the first to march up it, looking up
  // the road after him, with whoever else walks it.
  void Lane() {
    auto* npcs = GameObject::Find("NPCSpawner")->GetComponent<game::Combat_NPCController>();
    for (int f = 0; f < 3000; f += 5) {
      for (const auto& npc : npcs->NPCs) {
        auto* s = dynamic_cast<game::Combat_NPC_BaseMobaSoldier*>(npc.get());
        if (!s || s->IsDead()) continue;
        auto* ai = s->GetComponent<game::Combat_NPC_BaseMobaSoldier_AI>();
        const Vector3 p = s->transform()->position();
        if (ai->currentPathIndex < 1 || ai->currentTargetOBJ || std::fabs(p.x + 17) > 0.5f || p.z < 0) continue;
        Put({-16.2f, 0, p.z - 5}, {-17, 0, p.z + 14});
        Step(2);
        Shoot("lane");
        return;
      }
      Step(5);
    }
    std::cout << "arena-artview: no soldiers on the road\n";
  }

  Vector3 Hero() const {
    auto t = game::Combat_CameraFollow::FollowTarget;
    return t ? t->position() : Vector3::zero();
  }
  // In the middle of the screen, clear of the HUD's corners and the fighter's own back.
  static bool Central(Vector3 p) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    Vector3 s = cam->WorldToScreenPoint(p);
    return s.z > 0 && s.x > 220 && s.x < 1060 && s.y > 150 && s.y < 600;
  }
  // Near the fighter, in the middle of the screen and not hidden behind him.
  bool Near(Vector3 p, float reach) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || (p - Hero()).magnitude() >= reach || !Central(p)) return false;
    const Vector3 a = cam->WorldToScreenPoint(p), b = cam->WorldToScreenPoint(Hero() + Vector3(0, 1, 0));
    return std::hypot(a.x - b.x, a.y - b.y) > 170;
  }
  void Plan(const std::string& name, int at) {
    if (due_ >= 0 || taken_[name] >= 3) return;
    due_ = at;
    dueName_ = name;
  }
  static std::string BreakName(const game::Combat_Item& item) {
    if (item.isGlass) return "glass";
    if (item.Explodes(game::Combat_ItemBrokeEffectType::BigBoom)) return "bigboom";
    if (item.Explodes(game::Combat_ItemBrokeEffectType::LittleBoom)) return "littleboom";
    if (item.Explodes(game::Combat_ItemBrokeEffectType::AddHP)) return "heal";
    return "break";
  }
  void Watch(int f) {
    auto* items = GameObject::Find("ItemSpawner")
                      ? GameObject::Find("ItemSpawner")->GetComponent<game::Combat_ItemController>()
                      : nullptr;
    auto* npcs = GameObject::Find("NPCSpawner")
                     ? GameObject::Find("NPCSpawner")->GetComponent<game::Combat_NPCController>()
                     : nullptr;
    if (items)
      for (const auto& item : items->Items) {
        if (!item || !item->IsBreakable() || !item->IsDead() || seen_.count(item.get())) continue;
        seen_.insert(item.get());
        const std::string name = BreakName(*item);
        // Explosions at their fullest, the pieces of anything else well on their way.
        if (Near(item->transform()->position(), 16))
          Plan(name, f + (name == "bigboom" || name == "littleboom" ? 7 : 10));
      }
    if (!npcs) return;
    int marching = 0;
    for (const auto& npc : npcs->NPCs) {
      if (!npc) continue;
      const Vector3 p = npc->transform()->position();
      if (auto* tank = dynamic_cast<game::Combat_NPC_Tank*>(npc.get())) {
        bool firing = tank->beginShotEffect && tank->beginShotEffect->activeSelf();
        if (firing && !firing_[tank] && Near(p, 20)) Plan("tank", f + 2);
        firing_[tank] = firing;
        if (tank->IsDead() && !seen_.count(tank) && Near(p, 20)) {
          seen_.insert(tank);
          Plan("tankbreak", f + 10);
        }
      }
      if (dynamic_cast<game::Combat_NPC_Heli*>(npc.get()) && !npc->IsDead() && Near(p, 14) && f - lastHeli_ > 600) {
        lastHeli_ = f;
        Plan("heli", f + 1);
      }
      if (auto* soldier = dynamic_cast<game::Combat_NPC_BaseMobaSoldier*>(npc.get()))
        if (!soldier->IsDead() && std::fabs(p.x + 17) < 1.2f && Near(p, 18)) ++marching;
    }
    if (marching >= 2 && f - lastLane_ > 600) {
      lastLane_ = f;
      Plan("lane", f + 1);
    }
  }
  void Shoot(const std::string& name) {
    due_ = -1;
    const int n = ++taken_[name];
    const std::string file = prefix_ + std::to_string(seed_) + "_" + name + std::to_string(n) + ".png";
    renderer_->DrawAndCapture().WritePng((out_ / file).string());
    std::cout << "arena-artview: " << file << "\n";
  }
  // The match camera lifted high over the south wall for one frame: the whole arena as the
  // round is being played (it follows the fighter again on the next frame).
  void Overview() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const Vector3 from(4, 62, -48), to(0, 0, 40);
    cam->transform()->SetPosition(from);
    cam->transform()->SetRotation(engine::Quaternion::LookRotation(to - from));
    Shoot("overview");
  }

  std::filesystem::path out_;
  unsigned seed_;
  std::unique_ptr<engine::Application> app_;
  engine::Renderer* renderer_ = nullptr;
  std::set<const void*> seen_;
  std::map<const void*, bool> firing_;
  std::map<std::string, int> taken_;
  int due_ = -1, lastLane_ = -1000, lastHeli_ = -1000;
  std::string dueName_;
  std::string prefix_ = "play";
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: arena-artview ASSETS_DIR OUT_DIR [SHOT...]\n";
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  std::filesystem::create_directories(out);
  const std::vector<std::pair<std::string, Shot>> shots = {
      {"items", Items},       {"npcs", Npcs},       {"obstacles", Obstacles}, {"soldiers", Soldiers},
      {"breaking", Breaking}, {"effects", Effects}, {"closeups", Closeups},   {"city", City}};
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool play = arg.rfind("play:", 0) == 0, staged = arg.rfind("stage:", 0) == 0;
    if (!play && !staged) continue;
    try {
      Round round(assets, out, static_cast<unsigned>(std::stoul(arg.substr(play ? 5 : 6))));
      if (play)
        round.Run(120);
      else
        round.Staged();
    } catch (const std::exception& e) {
      std::cerr << "arena-artview: " << arg << ": " << e.what() << "\n";
      return 1;
    }
  }
  for (const auto& [name, shot] : shots) {
    bool wanted = argc == 3;
    if (argc > 3 && (std::string(argv[3]).rfind("play:", 0) == 0 || std::string(argv[3]).rfind("stage:", 0) == 0))
      continue;
    for (int i = 3; i < argc; ++i) wanted = wanted || name == argv[i];
    if (!wanted) continue;
    try {
      Stage stage(assets, out);
      shot(stage);
    } catch (const std::exception& e) {
      std::cerr << "arena-artview: " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}
