#include "WorldEffects.h"

#include <cmath>

#include "../combat/CombatTextures.h"
#include "../combat/FighterEffects.h"
#include "WorldPalette.h"

namespace combatgen::world {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDecalY = 0.005;  // a ground decal's thickness, as FighterEffects draws them

std::string Num(int i) { return std::to_string(i); }

// A decal's scale at each time: `d` across.
Keys Across(const std::vector<std::pair<double, double>>& keys) {
  Keys out;
  for (const auto& [t, d] : keys) out.push_back({t, {d, kDecalY, d}});
  return out;
}

Vec Around(int k, int count, double radius, double y, double twist = 0) {
  double a = (k + twist) * 2 * kPi / count;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// Things thrown out of a break or a blast: up and out along an arc, then down and gone.
Keys Arc(Vec out, double up, double start = 0.3, double land = 0.75) {
  return {{0, {0, start, 0}}, {land * 0.4, {out.x * 0.6, start + up, out.z * 0.6}}, {land, {out.x, 0.05, out.z}}};
}

Keys Tumble(double turns) { return {{0, {}}, {1, {360 * turns, 180 * turns, 90 * turns}}}; }

Obj Cross(const std::string& name, Rgba c) {
  Obj o(name);
  o.Child(Part("Bar", "box", Look::Bright(c), {}, {0.07, 0.24, 0.07}));
  o.Child(Part("Beam", "box", Look::Bright(c), {}, {0.24, 0.07, 0.07}));
  return o;
}

// A picture seen from every side: three planes crossed at right angles.
Obj Starburst(const std::string& name, const std::string& texture, Rgba c, double size) {
  Obj o(name);
  o.Child(Part("Flat", "plane", Look::Glow(c, texture), {}, {size, 1, size}));
  o.Child(Part("Upright", "plane", Look::Glow(c, texture), {}, {size, 1, size}, {90, 0, 0}));
  o.Child(Part("Side", "plane", Look::Glow(c, texture), {}, {size, 1, size}, {0, 0, 90}));
  return o;
}

}  // namespace

Fx& Fx::Track(Obj o, Keys position, Keys scale, Keys rotation) {
  const std::string name = o.json()["name"];
  if (!position.empty()) o.At(position.front().second);
  if (!scale.empty()) {
    Vec s = scale.front().second;
    // A zero scale is written as it is: the part waits unseen for its moment.
    Json j = o.json();
    j["scale"] = s.ToJson();
    o = Obj::FromJson(j);
  }
  if (!rotation.empty()) o.Turn(rotation.front().second);
  if (position.size() > 1) clip_.Curve(Curve(name, "position", std::move(position)));
  if (scale.size() > 1) clip_.Curve(Curve(name, "scale", std::move(scale)));
  if (rotation.size() > 1) clip_.Curve(Curve(name, "rotation", std::move(rotation)));
  parts_.push_back(std::move(o));
  return *this;
}

Fx& Fx::Part(const std::string& name, const std::string& mesh, const Look& look, Keys position, Keys scale,
             Keys rotation) {
  Obj o(name);
  o.Mesh(mesh, look);
  return Track(std::move(o), std::move(position), std::move(scale), std::move(rotation));
}

Fx& Fx::Group(Obj group, Keys position, Keys scale, Keys rotation) {
  return Track(std::move(group), std::move(position), std::move(scale), std::move(rotation));
}

Obj Fx::Build(const std::string& name, double size, Vec at) const {
  Obj o(name);
  o.Inactive().At(at).Size({size, size, size});
  o.Add(AnimatorOf(controller_));
  for (const Obj& p : parts_) o.Child(p);
  return o;
}

void Fx::WriteController(const std::filesystem::path& assets) const {
  WriteOneStateController(assets, controller_, "Play", clip_);
}

// A hit: a red-white flash that swells and is gone, and a spark.
Fx HurtFlash() {
  Fx fx("Animations/World/FxHurt", 0.3);
  fx.Part("Flash", "sphere", Look::Glow(palette::kHurtFlash.WithAlpha(0.4)), {{0, {}}},
          Scales({{0, 0.6}, {0.2, 1.0}, {1, 0}}));
  fx.Group(Starburst("Spark", tex::kStar, palette::kWhiteHot, 0.14), {{0, {0, 0.1, 0}}},
           Scales({{0, 0.4}, {0.25, 1.1}, {1, 0}}), {{0, {}}, {1, {0, 70, 0}}});
  return fx;
}

// Healing: a green ring runs out to the reach, a column of rising pluses, crosses drifting up.
Fx HealBurst() {
  Fx fx("Animations/World/FxHeal", 0.9);
  const Rgba green = palette::kHealGreen;
  fx.Part("Ring", "cylinder", Look::Glow(green, tex::kRing), {{0, {0, 0.01, 0}}},
          Across({{0, 0.2}, {0.3, 2.0}, {0.85, 2.1}, {1, 0}}));
  fx.Part("Column", "cylinder", Look::Glow(green.WithAlpha(0.45), tex::kBeam), {{0, {0, 0.2, 0}}, {1, {0, 0.5, 0}}},
          {{0, {0.15, 0.2, 0.15}}, {0.15, {0.45, 0.5, 0.45}}, {0.75, {0.4, 0.55, 0.4}}, {1, {0, 0.55, 0}}});
  Obj pluses("Pluses");
  pluses.Mesh("cylinder", Look::Glow(green.Lighter(0.3), tex::kPlusRise)).Add(Scroll(0.0, -0.9));
  fx.Group(pluses, {{0, {0, 0.25, 0}}, {1, {0, 0.55, 0}}},
           {{0, {0.2, 0.25, 0.2}}, {0.15, {0.55, 0.55, 0.55}}, {0.75, {0.5, 0.6, 0.5}}, {1, {0, 0.6, 0}}});
  for (int k = 0; k < 4; ++k) {
    Vec p = Around(k, 4, 0.35, 0.15, 0.5);
    fx.Group(Cross("Cross" + Num(k), green.Lighter(0.4)), {{0, p}, {1, {p.x * 1.3, 0.9 + 0.1 * k, p.z * 1.3}}},
             Scales({{0, 0}, {0.2, 0.8}, {0.8, 0.8}, {1, 0}}));
  }
  return fx;
}

// A plain break: puffs of dust and chips thrown about, both in the colour of what broke.
Fx DustBurst(Rgba tint) {
  Fx fx("Animations/World/FxDust", 0.9);
  for (int k = 0; k < 6; ++k) {
    Vec from = Around(k, 6, 0.22, 0.25 + 0.1 * (k % 2));
    Vec to = Around(k, 6, 0.55, 0.45 + 0.15 * (k % 3));
    fx.Part("Puff" + Num(k), "sphere", Clear(tint.Lighter(0.45).WithAlpha(0.6)), {{0, from}, {1, to}},
            Scales({{0, 0.1}, {0.2, 0.42}, {0.55, 0.5}, {1, 0}}));
  }
  for (int k = 0; k < 8; ++k) {
    Vec out = Around(k, 8, 0.75 + 0.2 * (k % 2), 0, 0.3);
    fx.Part("Chip" + Num(k), "box", Look::Solid(tint.Darker(0.1 * (k % 3))), Arc(out, 0.5 + 0.1 * (k % 3)),
            {{0, {0.08, 0.06, 0.1}}, {0.7, {0.08, 0.06, 0.1}}, {0.8, {}}}, Tumble(1 + k % 2));
  }
  fx.Part("Ring", "cylinder", Look::Glow(palette::kDust.Lighter(0.3), tex::kRing), {{0, {0, 0.01, 0}}},
          Across({{0, 0.3}, {0.35, 1.3}, {0.6, 1.4}, {0.7, 0}}));
  return fx;
}

// Glass: glittering shards spinning out, glints, a pale ring.
Fx GlassShatter() {
  Fx fx("Animations/World/FxShatter", 0.9);
  for (int k = 0; k < 10; ++k) {
    Vec out = Around(k, 10, 0.6 + 0.25 * (k % 3), 0, 0.2);
    fx.Part("Shard" + Num(k), "box", Clear(palette::kGlass.Lighter(0.5).WithAlpha(0.75)),
            Arc(out, 0.45 + 0.12 * (k % 4), 0.35 + 0.1 * (k % 3)),
            {{0, {0.1, 0.16, 0.015}}, {0.7, {0.1, 0.16, 0.015}}, {0.8, {}}}, Tumble(1.5 + 0.5 * (k % 3)));
  }
  for (int k = 0; k < 3; ++k)
    fx.Group(Starburst("Glint" + Num(k), tex::kStar, palette::kWhiteHot, 0.09),
             {{0, Around(k, 3, 0.25, 0.5 + 0.15 * k)}}, Scales({{0, 0}, {0.1 + 0.1 * k, 1.0}, {0.3 + 0.1 * k, 0}}));
  fx.Part("Ring", "cylinder", Look::Glow(palette::kGlass.Lighter(0.6).WithAlpha(0.8), tex::kRing), {{0, {0, 0.01, 0}}},
          Across({{0, 0.3}, {0.3, 1.6}, {0.55, 1.7}, {0.65, 0}}));
  return fx;
}

namespace {

// An explosion in unit size (its ring reaches radius 1): a white flash, a fireball that swells
// and rises, smoke, sparks, a shock ring and a scorch left on the ground. `heat` scales the
// fire (1 for a bomb the size of a house).
void Explosion(Fx& fx, double heat, int smoke, int sparks) {
  // The fire stands as high as a house is, so the walls flying off it do not hide it.
  fx.Part("Flash", "sphere", Look::Glow(palette::kWhiteHot.WithAlpha(0.95)), {{0, {0, 0.35 * heat, 0}}},
          Scales({{0, 0.2 * heat}, {0.05, 0.85 * heat}, {0.2, 0}}));
  fx.Group(Starburst("Star", tex::kStar, palette::kFireCore.Lighter(0.5), 0.25 * heat), {{0, {0, 0.45 * heat, 0}}},
           Scales({{0, 0.3}, {0.06, 1.0}, {0.25, 0}}), {{0, {}}, {0.25, {0, 40, 0}}});
  // Three shells of fire, hottest inside, so the ball reads as a glow from any side.
  fx.Part("Halo", "sphere", Look::Glow(palette::kArmyRed.Lighter(0.2).WithAlpha(0.35)),
          {{0, {0, 0.3 * heat, 0}}, {1, {0, 0.65 * heat, 0}}},
          Scales({{0, 0.2 * heat}, {0.12, 1.15 * heat}, {0.4, 1.25 * heat}, {0.75, 0.5 * heat}, {0.9, 0}}));
  fx.Part("Fireball", "sphere", Look::Glow(palette::kFire.WithAlpha(0.7)),
          {{0, {0, 0.3 * heat, 0}}, {1, {0, 0.6 * heat, 0}}},
          Scales({{0, 0.15 * heat}, {0.1, 0.9 * heat}, {0.35, 0.95 * heat}, {0.7, 0.45 * heat}, {0.9, 0}}));
  fx.Part("Core", "sphere", Look::Glow(palette::kFireCore.Lighter(0.3)),
          {{0, {0, 0.3 * heat, 0}}, {1, {0, 0.55 * heat, 0}}},
          Scales({{0, 0.08 * heat}, {0.08, 0.62 * heat}, {0.3, 0.55 * heat}, {0.6, 0}}));
  // Smoke rolls up out of the top of the fire as it dies down, puffs of two greys and three
  // sizes that swell, rise and shrink away (the renderer cannot fade a colour, only a size).
  for (int k = 0; k < smoke; ++k) {
    const double size = (0.2 + 0.06 * (k % 3)) * heat;
    Vec from = Around(k, smoke, 0.25 * heat, 0.6 * heat);
    Vec to = Around(k, smoke, 0.45 * heat, 1.2 * heat + 0.08 * (k % 2), 0.4);
    fx.Part("Smoke" + Num(k), "sphere", Look::Solid(k % 2 ? palette::kSmokeLight : palette::kSmoke),
            {{0, from}, {0.38, from}, {1, to}}, Scales({{0, 0}, {0.38, 0}, {0.55, size}, {0.8, size * 0.8}, {1, 0}}));
  }
  // Sparks fly out and burn out before they land.
  for (int k = 0; k < sparks; ++k) {
    Vec out = Around(k, sparks, 0.8 + 0.15 * (k % 3), 0, 0.5);
    fx.Part("Spark" + Num(k), "box", Look::Bright(palette::kFireCore.WithAlpha(1)), Arc(out, 0.4 + 0.1 * (k % 4), 0.2),
            {{0, {0.045, 0.045, 0.045}}, {0.45, {0.03, 0.03, 0.03}}, {0.6, {}}}, Tumble(2));
  }
  fx.Part("Shock", "cylinder", Look::Glow(palette::kFireCore.Lighter(0.3), tex::kRing), {{0, {0, 0.02, 0}}},
          Across({{0, 0.2}, {0.25, 2.0}, {0.5, 2.1}, {0.56, 0}}));
  fx.Part("Scorch", "cylinder", Look::Glow({1, 1, 1, 0.85}, tex::kCrack), {{0, {0, 0.015, 0}}},
          Across({{0, 0}, {0.05, 1.1 * heat}, {0.9, 1.1 * heat}, {1, 0}}));
}

}  // namespace

Fx LittleBoom() {
  Fx fx("Animations/World/FxLittleBoom", 0.9);
  Explosion(fx, 0.6, 5, 6);
  return fx;
}

// The big one adds a column of fire and a second ring of flame running out.
Fx BigBoom() {
  Fx fx("Animations/World/FxBigBoom", 0.9);
  Explosion(fx, 1.0, 7, 10);
  fx.Part("Pillar", "cylinder", Look::Glow(palette::kFire.WithAlpha(0.7), tex::kBeam), {{0, {0, 0.3, 0}}},
          {{0, {0.15, 0.2, 0.15}}, {0.12, {0.35, 0.9, 0.35}}, {0.45, {0.25, 1.0, 0.25}}, {0.6, {0, 1.0, 0}}});
  for (int k = 0; k < 6; ++k) {
    Vec out = Around(k, 6, 0.8, 0.12, 0.25);
    fx.Part("Flame" + Num(k), "sphere", Look::Glow(k % 2 ? palette::kFireCore : palette::kFire),
            {{0, {0, 0.12, 0}}, {0.4, out}}, Scales({{0, 0.05}, {0.15, 0.3}, {0.35, 0.18}, {0.45, 0}}));
  }
  return fx;
}

// A shot leaving a barrel: a hot ball, a cone of fire along the shot, a puff of smoke.
Fx MuzzleFlash() {
  Fx fx("Animations/World/FxMuzzle", 0.4);
  fx.Part("Ball", "sphere", Look::Glow(palette::kFireCore), {{0, {}}}, Scales({{0, 0.3}, {0.1, 0.75}, {0.5, 0}}));
  fx.Part("Cone", "cone", Look::Glow(palette::kFire), {{0, {0, 0, 0.45}}},
          {{0, {0.25, 0.5, 0.25}}, {0.1, {0.55, 1.2, 0.55}}, {0.45, {0, 0.6, 0}}}, {{0, {90, 0, 0}}});
  fx.Group(Starburst("Star", tex::kStar, palette::kWhiteHot, 0.12), {{0, {0, 0, 0.2}}},
           Scales({{0, 0.5}, {0.12, 1}, {0.4, 0}}));
  fx.Part("Ring", "cylinder", Look::Glow(palette::kFireCore.Lighter(0.4), tex::kRing), {{0, {0, 0, 0.35}}},
          {{0, {0.3, 0.005, 0.3}}, {0.25, {1.3, 0.005, 1.3}}, {0.35, {}}}, {{0, {90, 0, 0}}});
  for (int k = 0; k < 2; ++k)
    fx.Part("Smoke" + Num(k), "sphere", Look::Solid(palette::kSmoke.Lighter(0.2 + 0.2 * k)),
            {{0, {0, 0.05, 0.3 + 0.2 * k}}, {1, {0.1 - 0.2 * k, 0.5, 0.7 + 0.3 * k}}},
            Scales({{0, 0}, {0.15, 0}, {0.4, 0.28 - 0.06 * k}, {1, 0}}));
  return fx;
}

// Where a bullet bursts: a small explosion whose ring shows the blast's reach.
Fx BulletBurst() {
  Fx fx("Animations/World/FxBurst", 0.8);
  Explosion(fx, 0.45, 4, 6);
  return fx;
}

std::vector<Obj> BreakEffects(double radius, double footprint, double middle, Rgba tint, bool glass) {
  return {HurtFlash().Build("Effect_Hurt", footprint * 0.6, {0, middle, 0}),
          HealBurst().Build("Effect_HPBroke", radius),
          // Dust billows wider than what fell, so it shows round the walls flying off.
          glass ? GlassShatter().Build("Effect_NormalBroke", footprint)
                : DustBurst(tint).Build("Effect_NormalBroke", footprint * 1.35),
          LittleBoom().Build("Effect_LittleBoom", radius), BigBoom().Build("Effect_BigBoom", radius)};
}

void WriteEffectControllers(const std::filesystem::path& assets) {
  for (const Fx& fx :
       {HurtFlash(), HealBurst(), DustBurst({}), GlassShatter(), LittleBoom(), BigBoom(), MuzzleFlash(), BulletBurst()})
    fx.WriteController(assets);
}

}  // namespace combatgen::world
