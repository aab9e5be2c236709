#include "CityLayout.h"

#include <cmath>
#include <string>

#include "../combat/ArenaLayout.h"
#include "../combat/CombatTextures.h"
#include "WorldArt.h"
#include "WorldPalette.h"
#include "WorldTextures.h"

namespace combatgen::world::city {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCrescent = 40;         // distance of the posts from the road's end
constexpr double kAvenueBearing = 19.5;  // degrees east of north, from the road's end
constexpr double kAvenueLength = 90;
constexpr double kAvenueWidth = 4;

std::string Num(int i) { return std::to_string(i); }

Vec FromLaneStart(double bearing, double r) {
  const double a = bearing * kPi / 180;
  return {kLaneStartX + r * std::sin(a), 0, kLaneStartZ + r * std::cos(a)};
}

// Facing the middle of the plaza, where the fight is.
double YawToPlaza(double x, double z) { return std::atan2(-x, -z) * 180 / kPi; }

}  // namespace

std::vector<Post> Posts() {
  std::vector<Post> posts;
  // The crescent: 6.5 degrees apart (about 4.5 units), leaving a gap for the avenue; near the
  // east wall the crescent flattens so the posts keep 4 units off it.
  for (double bearing : {7.0, 13.0, 26.0, 32.5, 39.0, 45.5, 52.0, 58.5, 65.0, 71.5, 78.0, 84.5}) {
    const double r = std::min(kCrescent, (arena::kMaxX - 4 - kLaneStartX) / std::sin(bearing * kPi / 180));
    Vec p = FromLaneStart(bearing, r);
    posts.push_back({p.x, p.z, YawToPlaza(p.x, p.z)});
  }
  // The avenue's end in the town, a post by the west wall near the north gate (its line runs
  // down beside the road) and one in the south-east corner.
  Vec end = FromLaneStart(kAvenueBearing, kAvenueLength);
  posts.push_back({end.x, end.z, 180});
  posts.push_back({-21.8, 88, 165});
  posts.push_back({19.5, -12.5, YawToPlaza(19.5, -12.5)});
  return posts;
}

std::vector<Lot> Lots() {
  // Rows of lots facing south, the town's streets between them; the avenue cuts through.
  return {
      // Between the road and the avenue.
      {-10.5, 40, 0},
      {-6, 40, 1},
      {-10.5, 49, 3},
      {-6.5, 49, 2},
      {-2.8, 49, 4},
      {-10.5, 58, 1},
      {-6, 58, 0},
      {-1.5, 58, 2},
      {-10.5, 68, 0},
      {-6, 68, 3},
      {-1.5, 68, 1},
      // Beyond the avenue's end.
      {-10.5, 82, 1},
      {-6, 82, 0},
      {-1.5, 82, 4},
      {3, 82, 2},
      {-6, 94, 0},
      {-1.5, 94, 1},
      {3, 94, 3},
      // East of the avenue.
      {14, 30, 2},
      {18.5, 30, 0},
      {9.5, 40, 0},
      {14, 40, 1},
      {18.5, 40, 3},
      {13.5, 50, 4},
      {18, 50, 2},
      {17.5, 60, 1},
  };
}

std::vector<Spot> TreeSpots() {
  std::vector<Spot> trees;
  // Both sides of the avenue, just off its paving.
  const double a = kAvenueBearing * kPi / 180;
  const double px = std::cos(a), pz = -std::sin(a);
  for (double r = 46; r <= 78; r += 8)
    for (int side : {-1, 1}) {
      Vec p = FromLaneStart(kAvenueBearing, r);
      trees.push_back({p.x + side * 3.3 * px, p.z + side * 3.3 * pz});
    }
  // A row between the road and the west wall, stopping short of the line of the post by the
  // north gate.
  for (double z = -4; z <= 60; z += 8) trees.push_back({-22.2, z});
  // Along the south wall, and a park in the north-east corner.
  for (double x : {-6.0, 2.0, 10.0}) trees.push_back({x, -14});
  for (Spot s : {Spot{15, 84}, Spot{19.5, 86}, Spot{16.5, 90}, Spot{20, 96}, Spot{9, 98}}) trees.push_back(s);
  return trees;
}

namespace {

Obj Flat(const std::string& name, const std::string& texture, Rgba colour, Vec at, double across, double along,
         double yaw, double y) {
  return Part(name, "plane", Look::Solid(colour).Textured(texture), {at.x, y, at.z}, {across / 10, 1, along / 10},
              {0, yaw, 0});
}

}  // namespace

Obj Dressing() {
  Obj city("City");
  // The avenue: cobbles from the road's end to its post, 4 wide.
  Obj avenue("Avenue");
  int n = 0;
  for (double r = 2; r <= kAvenueLength + 1; r += kAvenueWidth)
    avenue.Child(Flat("Paving" + Num(n++), tex::kRoad, {1, 1, 1, 1}, FromLaneStart(kAvenueBearing, r), kAvenueWidth,
                      kAvenueWidth, kAvenueBearing, 0.011));
  city.Child(avenue);
  // A lawn behind each row of the town.
  Obj lawns("Lawns");
  const struct {
    double x, z, w, d;
  } greens[] = {{-8.3, 44.5, 8.5, 3}, {-7, 53.5, 11, 3}, {-6, 63, 12, 3.5}, {-6, 75, 12, 5},
                {-2, 88, 17, 4},      {16, 35, 9, 3},    {15, 45, 10, 3},   {17, 90, 10, 16}};
  n = 0;
  for (const auto& g : greens)
    lawns.Child(Flat("Lawn" + Num(n++), tex::kGrass, {1, 1, 1, 1}, {g.x, 0, g.z}, g.w, g.d, 0, 0.008));
  city.Child(lawns);
  // A round stone pad under every post.
  Obj pads("Pads");
  n = 0;
  for (const Post& p : Posts())
    pads.Child(Part("Pad" + Num(n++), "cylinder", Look::Solid({1, 1, 1, 1}).Textured(tex::kPad), {p.x, 0.01, p.z},
                    {4.2, 0.01, 4.2}, {0, p.yaw, 0}));
  city.Child(pads);
  return city;
}

void WriteSpawners(const std::filesystem::path& assets) {
  Obj spawner("ItemSpawner");
  Json controller = {{"type", "Combat_ItemController"}};
  controller["BuildPrefabs"] = Json::array();
  for (const char* b : res::kBuilds) controller["BuildPrefabs"].push_back(b);
  controller["TreePrefabs"] = res::kTree;
  controller["ObsPrefabs"] = Json::array({res::kObstacles[0], res::kObstacles[1]});
  controller["buildParent"] = "Buildings";
  controller["treeParent"] = "Trees";
  controller["obsParent"] = "Obstacles";
  spawner.Add(controller);
  Obj city("City");
  Obj trees("TreePoint"), builds("BuildPoint"), posts("ObsPoint");
  for (const Spot& s : TreeSpots()) {
    Obj p("Tree");
    p.At({s.x, 0, s.z});
    trees.Child(p);
  }
  for (const Lot& l : Lots()) {
    Obj p(Num(l.build));
    p.At({l.x, 0, l.z});
    builds.Child(p);
  }
  for (const Post& s : Posts()) {
    Obj p("Post");
    p.At({s.x, 0, s.z}).Turn({0, s.yaw, 0});
    posts.Child(p);
  }
  city.Child(trees).Child(builds).Child(posts);
  spawner.Child(city).Child(Obj("Buildings")).Child(Obj("Trees")).Child(Obj("Obstacles"));
  WriteJsonFile(assets / "Prefabs" / "Arena" / "ItemSpawner.json", spawner.json());

  Obj npcs("NPCSpawner");
  Json list = Json::array();
  for (const char* t : res::kNpcs) list.push_back(t);
  npcs.Add({{"type", "Combat_NPCController"}, {"NPCPrefabs", list}});
  WriteJsonFile(assets / "Prefabs" / "Arena" / "NPCSpawner.json", npcs.json());
}

}  // namespace combatgen::world::city
