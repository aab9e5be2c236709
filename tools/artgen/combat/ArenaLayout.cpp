#include "ArenaLayout.h"

#include <cmath>
#include <string>

#include "../world/CityLayout.h"
#include "CombatTextures.h"
#include "Palette.h"
#include "Pixmap.h"

namespace combatgen {

namespace {

using namespace arena;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTile = 8;          // one ground texture covers this many units
constexpr double kWallHeight = 1.5;  // low enough to see over, high enough to read
constexpr double kWallThick = 0.8;
constexpr double kBoundHeight = 12;  // the colliders reach far above any jump

std::string Num(int i) { return std::to_string(i); }

Json Box(Vec size) { return {{"type", "BoxCollider"}, {"size", size.ToJson()}}; }

// The walkable ground: sandstone in tiles, one collider under all of it, the plaza disc and
// the road.
Obj Ground() {
  Obj g("Ground");
  Obj tiles("Tiles");
  int n = 0;
  for (double z = kMinZ + kTile / 2; z < kMaxZ; z += kTile)
    for (double x = kMinX + kTile / 2; x < kMaxX; x += kTile)
      tiles.Child(Part("Tile" + Num(n++), "plane", Look::Solid({1, 1, 1, 1}).Textured(tex::kGround), {x, 0, z},
                       {kTile / 10, 1, kTile / 10}));
  g.Child(tiles);
  Obj floor("Floor");
  floor.At({0, -0.5, (kMinZ + kMaxZ) / 2}).Add(Box({kMaxX - kMinX + 12, 1, kMaxZ - kMinZ + 12}));
  g.Child(floor);
  g.Child(Part("Plaza", "cylinder", Look::Solid({1, 1, 1, 1}).Textured(tex::kPlaza), {0, 0.005, 0},
               {kPlazaRadius * 2, 0.01, kPlazaRadius * 2}));
  Obj road("Road");
  n = 0;
  for (double z = -12; z <= 100; z += 4)
    road.Child(Part("Paving" + Num(n++), "plane", Look::Solid({1, 1, 1, 1}).Textured(tex::kRoad), {kLaneX, 0.012, z},
                    {0.4, 1, 0.4}));
  g.Child(road);
  return g;
}

// A pillar with a red cap and a gold knob.
Obj Pillar(const std::string& name, Vec at) {
  Obj p(name);
  p.At(at);
  p.Child(Part("Shaft", "box", Look::Solid(palette::kWallStone.Lighter(0.1)).Textured(tex::kWall), {0, 1.05, 0},
               {1.2, 2.1, 1.2}));
  p.Child(Part("Cap", "box", Look::Solid(palette::kRoof), {0, 2.2, 0}, {1.4, 0.22, 1.4}));
  p.Child(Part("Knob", "sphere", Look::Solid(palette::kGold), {0, 2.5, 0}, {0.5, 0.5, 0.5}));
  return p;
}

// A banner hung on the inner face of a pillar; `yaw` turns its face into the arena.
Obj Banner(const std::string& name, Vec at, double yaw) {
  // Turned up by +90 degrees a plane faces forward with its far edge down: the picture's top is
  // its top.
  return Part(name, "plane", Look::Bright({1, 1, 1, 1}).Textured(tex::kBanner), at, {0.09, 1, 0.2}, {90, yaw, 0});
}

// One straight run of wall from a to b (along x or along z), with pillars at both ends and
// every 8 units, and banners facing `inward` on every other pillar.
void WallRun(Obj& walls, const std::string& name, Vec a, Vec b, Vec inward, int& pillarCount) {
  const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.z - a.z);
  const double length = alongX ? std::fabs(b.x - a.x) : std::fabs(b.z - a.z);
  const int segments = static_cast<int>(std::lround(length / 4));
  // The wall stands just outside the line, so its inner face is the arena's edge.
  const Vec out = inward * -(kWallThick / 2);
  const double yaw = std::atan2(inward.x, inward.z) * 180 / kPi;
  Obj run(name);
  for (int s = 0; s < segments; ++s) {
    double t = (s + 0.5) / segments;
    Vec c{a.x + (b.x - a.x) * t + out.x, 0, a.z + (b.z - a.z) * t + out.z};
    Vec size = alongX ? Vec{4, kWallHeight, kWallThick} : Vec{kWallThick, kWallHeight, 4};
    Vec cap = alongX ? Vec{4, 0.18, kWallThick + 0.2} : Vec{kWallThick + 0.2, 0.18, 4};
    run.Child(Part("Stones" + Num(s), "box", Look::Solid({1, 1, 1, 1}).Textured(tex::kWall),
                   {c.x, kWallHeight / 2, c.z}, size));
    run.Child(
        Part("Coping" + Num(s), "box", Look::Solid(palette::kRoof.Lighter(0.08)), {c.x, kWallHeight + 0.09, c.z}, cap));
  }
  for (int s = 0; s <= segments; s += 2) {
    double t = static_cast<double>(s) / segments;
    Vec c{a.x + (b.x - a.x) * t + out.x, 0, a.z + (b.z - a.z) * t + out.z};
    run.Child(Pillar("Pillar" + Num(pillarCount), c));
    if (s > 0 && s < segments && (s / 2) % 2 == 1)
      run.Child(Banner("Banner" + Num(pillarCount), {c.x + inward.x * 0.62, 1.2, c.z + inward.z * 0.62}, yaw));
    ++pillarCount;
  }
  walls.Child(run);
}

Obj Walls() {
  Obj walls("Walls");
  int pillars = 0;
  WallRun(walls, "South", {kMinX, 0, kMinZ}, {kMaxX, 0, kMinZ}, {0, 0, 1}, pillars);
  WallRun(walls, "North", {kMinX, 0, kMaxZ}, {kMaxX, 0, kMaxZ}, {0, 0, -1}, pillars);
  WallRun(walls, "West", {kMinX, 0, kMinZ}, {kMinX, 0, kMaxZ}, {1, 0, 0}, pillars);
  WallRun(walls, "East", {kMaxX, 0, kMinZ}, {kMaxX, 0, kMaxZ}, {-1, 0, 0}, pillars);
  // The soldiers' gates where their road meets the south and north walls.
  for (int end = 0; end < 2; ++end) {
    double z = end ? kMaxZ + kWallThick / 2 : kMinZ - kWallThick / 2;
    Obj gate(end ? "NorthGate" : "SouthGate");
    gate.At({kLaneX, 0, z});
    for (int side : {-1, 1})
      gate.Child(Part(side < 0 ? "PostL" : "PostR", "box", Look::Solid(palette::kWallStone).Textured(tex::kWall),
                      {side * 2.4, 1.8, 0}, {1.0, 3.6, 1.2}));
    gate.Child(Part("Lintel", "box", Look::Solid(palette::kRoof), {0, 3.8, 0}, {5.8, 0.5, 1.4}));
    gate.Child(Part("Door", "box", Look::Solid(palette::kWood), {0, 1.4, end ? 0.25 : -0.25}, {3.8, 2.8, 0.3}));
    gate.Child(Part("Crest", "cylinder", Look::Solid(palette::kGold), {0, 3.8, end ? -0.72 : 0.72}, {0.9, 0.04, 0.9},
                    {90, 0, 0}));
    walls.Child(gate);
  }
  return walls;
}

// The edges nobody passes: four tall invisible boxes just outside the walls' inner faces.
Obj Bounds() {
  Obj b("Bounds");
  const double midX = (kMinX + kMaxX) / 2, midZ = (kMinZ + kMaxZ) / 2;
  const double spanX = kMaxX - kMinX + 8, spanZ = kMaxZ - kMinZ + 8;
  auto edge = [&](const std::string& name, Vec at, Vec size) {
    Obj o(name);
    o.At(at).Add(Box(size));
    b.Child(o);
  };
  edge("BoundSouth", {midX, kBoundHeight / 2, kMinZ - 1}, {spanX, kBoundHeight, 2});
  edge("BoundNorth", {midX, kBoundHeight / 2, kMaxZ + 1}, {spanX, kBoundHeight, 2});
  edge("BoundWest", {kMinX - 1, kBoundHeight / 2, midZ}, {2, kBoundHeight, spanZ});
  edge("BoundEast", {kMaxX + 1, kBoundHeight / 2, midZ}, {2, kBoundHeight, spanZ});
  return b;
}

// Round towers with tiled red roofs on the four corners.
Obj Towers() {
  Obj t("Towers");
  const Vec corners[4] = {{kMinX, 0, kMinZ}, {kMaxX, 0, kMinZ}, {kMinX, 0, kMaxZ}, {kMaxX, 0, kMaxZ}};
  for (int i = 0; i < 4; ++i) {
    Obj tower("Tower" + Num(i));
    tower.At({corners[i].x + (corners[i].x < 0 ? -1 : 1), 0, corners[i].z + (corners[i].z < 0 ? -1 : 1)});
    tower.Child(Part("Keep", "cylinder", Look::Solid({1, 1, 1, 1}).Textured(tex::kWall), {0, 3, 0}, {4.4, 3, 4.4}));
    tower.Child(Part("Ledge", "cylinder", Look::Solid(palette::kWallStone.Darker(0.1)), {0, 6.1, 0}, {5.0, 0.15, 5.0}));
    tower.Child(
        Part("Roof", "cone", Look::Solid({1, 1, 1, 1}).Textured(tex::kRoofTiles), {0, 7.9, 0}, {5.4, 3.6, 5.4}));
    tower.Child(Part("Spire", "sphere", Look::Solid(palette::kGold), {0, 9.8, 0}, {0.5, 0.5, 0.5}));
    tower.Add(Box({4.4, 6, 4.4}));
    t.Child(tower);
  }
  return t;
}

double Hash(int i, int salt) { return Fract(std::sin(i * 12.9898 + salt * 78.233) * 43758.5453); }

Obj Tree(const std::string& name, Vec at, double size, int variant) {
  Obj t(name);
  t.At(at).Size({size, size, size});
  const Rgba leaf = variant % 2 ? palette::kGrassDark.Darker(0.08) : palette::kHill.Darker(0.1);
  t.Child(Part("Trunk", "cylinder", Look::Solid(palette::kWood), {0, 0.8, 0}, {0.45, 0.8, 0.45}));
  t.Child(Part("CrownLow", "cone", Look::Solid(leaf), {0, 2.4, 0}, {2.6, 2.4, 2.6}));
  t.Child(Part("CrownHigh", "cone", Look::Solid(leaf.Lighter(0.1)), {0, 3.7, 0}, {1.9, 2.0, 1.9}));
  return t;
}

// What lies beyond the walls: grass to the horizon, a ring of woods, rolling hills and
// snow-capped mountains, so the camera never looks out at nothing.
Obj Scenery() {
  Obj s("Scenery");
  const double midZ = (kMinZ + kMaxZ) / 2;
  s.Child(Part("Meadow", "plane", Look::Solid({1, 1, 1, 1}).Textured(tex::kGrass), {0, -0.03, midZ}, {36, 1, 36}));
  Obj woods("Woods");
  int n = 0;
  for (double z = kMinZ - 6; z <= kMaxZ + 6; z += 7)
    for (int side : {-1, 1}) {
      double jitter = Hash(n, 1) * 4;
      woods.Child(Tree("Tree" + Num(n), {side * (kMaxX + 6 + jitter), 0, z + Hash(n, 2) * 3}, 1 + Hash(n, 3) * 0.6, n));
      ++n;
    }
  for (double x = kMinX + 2; x <= kMaxX - 2; x += 7)
    for (int end : {-1, 1}) {
      double z = end < 0 ? kMinZ - 7 - Hash(n, 4) * 4 : kMaxZ + 7 + Hash(n, 4) * 4;
      if (std::fabs(x - kLaneX) < 4) {
        ++n;
        continue;  // the road leads on through the gates
      }
      woods.Child(Tree("Tree" + Num(n), {x + Hash(n, 5) * 2, 0, z}, 1 + Hash(n, 6) * 0.6, n));
      ++n;
    }
  s.Child(woods);
  Obj hills("Hills");
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * kPi / 14 + Hash(i, 7) * 0.3;
    double rx = 60 + Hash(i, 8) * 20, rz = 95 + Hash(i, 9) * 20;
    Vec at{std::sin(a) * rx, -2, midZ + std::cos(a) * rz};
    Rgba c = i % 2 ? palette::kHill : palette::kHill.Lighter(0.06);
    hills.Child(Part("Hill" + Num(i), "sphere", Look::Solid(c), at, {34 + Hash(i, 10) * 20, 14, 30}));
  }
  s.Child(hills);
  Obj peaks("Mountains");
  for (int i = 0; i < 10; ++i) {
    double a = i * 2 * kPi / 10 + 0.2;
    double r = 150 + Hash(i, 11) * 30;
    double h = 45 + Hash(i, 12) * 30;
    Vec at{std::sin(a) * r, h / 2 - 4, midZ + std::cos(a) * r * 1.1};
    Obj peak("Peak" + Num(i));
    peak.At(at);
    peak.Child(Part("Rock", "cone", Look::Solid(palette::kMountain.Darker(0.04 * (i % 3))), {}, {h * 1.4, h, h * 1.4}));
    peak.Child(Part("Snow", "cone", Look::Solid(palette::kSnow), {0, h * 0.32, 0}, {h * 0.5, h * 0.36, h * 0.5}));
    peaks.Child(peak);
  }
  s.Child(peaks);
  return s;
}

Obj Sun() {
  Obj sun("Sun");
  // High in the south-west: the camera's usual view (north) sees the sunlit faces.
  sun.Turn({50, -30, 0});
  sun.Add({{"type", "Light"},
           {"color", Rgba{1.0, 0.96, 0.88, 1}.ToJson()},
           {"intensity", 0.85},
           {"ambientColor", Rgba{0.5, 0.53, 0.62, 1}.ToJson()}});
  return sun;
}

// Where the fighters start: spread over the open field inside the soldiers' crescent and off
// their road, at least 13 apart, so that no fighter starts within striking reach of another
// (the longest strike reaches 7, after a lunge of about 4) and none within 9 of a post, where
// obstacles strike and the army stands. Each faces the middle of the plaza.
Obj Spawner() {
  constexpr struct {
    double x, z;
  } kSpawns[] = {{-14, -6}, {-14, 7.5}, {-12, 20.5}, {-2.5, 1}, {-2, -12}, {0.5, 15.5}, {10.5, 4}, {11, -9.5}};
  Obj spawner("PlayerSpawner");
  int i = 0;
  for (const auto& s : kSpawns) {
    const double yaw = std::atan2(-s.x, -s.z) * 180 / kPi;
    Obj p("Point" + Num(i++));
    p.At({s.x, 0, s.z}).Turn({0, yaw, 0});
    spawner.Child(p);
  }
  return spawner;
}

}  // namespace

void WriteArena(const std::filesystem::path& assets) {
  Obj arena("Arena");
  arena.Child(Sun()).Child(Ground()).Child(world::city::Dressing()).Child(Walls()).Child(Bounds()).Child(Towers());
  arena.Child(Scenery());
  WriteJsonFile(assets / "Prefabs" / "Arena" / "Arena.json", arena.json());
  WriteJsonFile(assets / "Prefabs" / "Arena" / "PlayerSpawner.json", Spawner().json());
}

}  // namespace combatgen
