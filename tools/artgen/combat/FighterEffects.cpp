/*
 * Assembles a fighter's effects from glowing primitives: cylinders for columns and ground discs,
 * planes for pictures, a sphere for the flash. CommonEffects gathers them in a fixed order, and
 * Decal, Upright and Scroll are the shared pieces they are made with. Inactive is set on each
 * effect's root alone, so switching the root on brings up its parts together.
 */
#include "FighterEffects.h"

#include "CombatTextures.h"
#include "Palette.h"

namespace combatgen {

Json Scroll(double speedX, double speedY) {
  return {{"type", "UVscroll"}, {"scrollSpeedX", speedX}, {"scrollSpeedY", speedY}};
}

Obj Decal(const std::string& name, const std::string& texture, Rgba colour, double diameter, double y) {
  return Part(name, "cylinder", Look::Glow(colour, texture), {0, y, 0}, {diameter, 0.005, diameter});
}

void Upright(Obj& into, const std::string& name, const std::string& texture, Rgba colour, Vec at, double size,
             double yaw, double tall) {
  // Turned up by -90 degrees, a plane faces backwards and its far edge points up.
  const Vec size3{size, 1, size * tall};
  into.Child(Part(name + "Front", "plane", Look::Glow(colour, texture), at, size3, {-90, yaw, 0}));
  into.Child(Part(name + "Back", "plane", Look::Glow(colour, texture), at, size3, {-90, yaw + 180, 0}));
}

namespace {

Obj Born(const Rgba& accent) {
  Obj o("Effect_Born");
  o.Inactive();
  // The centre height equals the height scale, here 2.2, which puts the foot of the column on the
  // ground. Change one and the other has to follow.
  Obj column =
      Part("BornColumn", "cylinder", Look::Glow(accent.WithAlpha(0.85), tex::kBeam), {0, 2.2, 0}, {1.5, 2.2, 1.5});
  column.Add(Scroll(0.6, 0));
  o.Child(column);
  o.Child(Part("BornCore", "cylinder", Look::Glow(palette::kWhiteHot.WithAlpha(0.6), tex::kBeam), {0, 1.6, 0},
               {0.8, 1.6, 0.8}));
  o.Child(Decal("BornRune", tex::kRune, accent.WithAlpha(0.95), 2.8));
  // Lies 0.01 above the rune, which takes the default 0.04, so the two discs don't share a plane
  // and flicker.
  o.Child(Decal("BornRing", tex::kRing, palette::kWhiteHot.WithAlpha(0.8), 3.6, 0.05));
  return o;
}

Obj Heal() {
  Obj o("Effect_AddHP");
  o.Inactive();
  Obj pluses = Part("HealPluses", "cylinder", Look::Glow(palette::kHealGreen.Lighter(0.3), tex::kPlusRise), {0, 1.3, 0},
                    {1.4, 1.3, 1.4});
  pluses.Add(Scroll(0.0, -0.9));
  o.Child(pluses);
  o.Child(Part("HealColumn", "cylinder", Look::Glow(palette::kHealGreen.WithAlpha(0.45), tex::kBeam), {0, 1.2, 0},
               {1.1, 1.2, 1.1}));
  o.Child(Decal("HealRing", tex::kRing, palette::kHealGreen, 2.4));
  return o;
}

Obj Hurt() {
  Obj o("Effect_Hurt");
  o.Inactive();
  o.Child(Part("HurtFlash", "sphere", Look::Glow(palette::kHurtFlash.WithAlpha(0.32)), {0, 1.15, 0}, {1.2, 1.75, 1.2}));
  // This star lies flat and the next one stands upright, so the spark shows from above as well as
  // from the front.
  o.Child(Part("HurtSpark", "plane", Look::Glow(palette::kWhiteHot, tex::kStar), {0, 1.35, 0.3}, {0.18, 1, 0.18}));
  Upright(o, "HurtStar", tex::kStar, palette::kHurtFlash.Lighter(0.5), {0, 1.3, 0.1}, 0.16, 0);
  return o;
}

// The three slashes: flat arcs left where the blade passed, the role's colour with a white-hot
// edge over it, strong enough to read against the sunlit floor.
std::vector<Obj> Slashes(const Rgba& accent) {
  const Rgba trail = accent.WithAlpha(0.9), edge = palette::kWhiteHot.WithAlpha(0.95);
  std::vector<Obj> out;
  Obj s0("NormalSlash0");
  s0.Inactive().At({0, 1.15, 0.2});
  s0.Child(Part("Arc", "plane", Look::Glow(trail, tex::kSlash0), {}, {0.36, 1, 0.36}));
  s0.Child(Part("Edge", "plane", Look::Glow(edge, tex::kSlash0Core), {0, 0.02, 0}, {0.36, 1, 0.36}));
  out.push_back(s0);
  Obj s1("NormalSlash1");
  s1.Inactive().At({0, 1.25, 0.2}).Turn({0, 0, -24});
  s1.Child(Part("Arc", "plane", Look::Glow(trail, tex::kSlash1), {}, {0.36, 1, 0.36}));
  s1.Child(Part("Edge", "plane", Look::Glow(edge, tex::kSlash1Core), {0, 0.02, 0}, {0.36, 1, 0.36}));
  out.push_back(s1);
  Obj s2("NormalSlash2");
  s2.Inactive().At({0, 0.55, 0.7});
  Upright(s2, "Arc", tex::kSlash2, trail, {}, 0.3, 0);
  Upright(s2, "Edge", tex::kSlash2Core, edge, {0, 0, -0.02}, 0.3, 0);
  // The parent sits at 0.55, so -0.51 brings the crack down to 0.04, the height Decal uses by
  // default.
  s2.Child(Part("Crack", "plane", Look::Glow({1, 1, 1, 0.9}, tex::kCrack), {0, -0.51, 0.7}, {0.22, 1, 0.22}));
  out.push_back(s2);
  return out;
}

}  // namespace

std::vector<Obj> CommonEffects(const Rgba& accent) {
  std::vector<Obj> out = {Born(accent), Heal(), Hurt()};
  for (Obj& s : Slashes(accent)) out.push_back(s);
  return out;
}

}  // namespace combatgen
