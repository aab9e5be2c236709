// arena-artview: draws the arena's art as it stands and moves, without the fight's rules, to
// look at while drawing it: every item, NPC and effect on the arena's own ground, breaking
// pieces mid-flight, obstacles at their strike, soldiers in their poses, and the whole city
// from above and from the plaza. Needs a display (under Xvfb: xvfb-run -a -s "-screen 0
// 1280x720x24").
//
//   arena-artview ASSETS_DIR OUT_DIR        writes OUT_DIR/<shot>.png for every shot
//
// The fight's own components (Combat_*) are left out of the copies, so nothing but their
// looks and animations runs; breaking is drawn with the pieces' own motion.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../world/CityLayout.h"
#include "../world/WorldArt.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/WindowedServices.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: arena-artview ASSETS_DIR OUT_DIR [SHOT...]\n";
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  std::filesystem::create_directories(out);
  const std::vector<std::pair<std::string, Shot>> shots = {
      {"items", Items},     {"npcs", Npcs}, {"obstacles", Obstacles}, {"soldiers", Soldiers}, {"breaking", Breaking},
      {"effects", Effects}, {"city", City}};
  for (const auto& [name, shot] : shots) {
    bool wanted = argc == 3;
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
