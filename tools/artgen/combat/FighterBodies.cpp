#include "FighterBodies.h"

#include <string>
#include <vector>

#include "FighterEffects.h"
#include "FighterPose.h"
#include "FighterRig.h"
#include "Palette.h"
#include "SkillDesigns.h"

namespace combatgen {

namespace {

// ---------------------------------------------------------------------------------------------
// The eight roles, in the order of the settings' role list.

// 苍狼: a grey wolf in slate armour with a great axe; pointed ears, a muzzle and a bushy tail.
Obj GreyWolf() {
  Colours c{{0.42, 0.50, 0.64, 1}, {0.30, 0.34, 0.44, 1}, {0.86, 0.88, 0.92, 1}, {0.45, 0.78, 1.0, 1}, {}};
  c.eye = {0.55, 0.9, 1.0, 1};
  Build b;
  b.torsoW = 0.68;
  b.legLen = 0.76;
  Rig r = Figure(b, c, "sphere", Look::Solid(c.main));
  const Look fur = Look::Solid(c.skin), steel = Look::Solid({0.78, 0.82, 0.88, 1});
  r.head.Child(Part("Muzzle", "box", fur, {0, 0.2, 0.3}, {0.26, 0.2, 0.3}));
  r.head.Child(Part("Nose", "sphere", Look::Solid({0.12, 0.12, 0.16, 1}), {0, 0.27, 0.45}, {0.1, 0.08, 0.08}));
  for (int side : {-1, 1})
    r.head.Child(Part(side < 0 ? "EarL" : "EarR", "cone", Look::Solid(c.main), {side * 0.17, 0.62, -0.04},
                      {0.18, 0.3, 0.1}, {0, 0, -side * 18.0}));
  r.spine.Child(Part("FurCollar", "sphere", fur, {0, b.torsoH - 0.02, 0}, {0.86, 0.3, 0.6}));
  r.spine.Child(Part("Tail", "capsule", fur, {0, 0.02, -0.32}, {0.22, 0.34, 0.22}, {-55, 0, 0}));
  r.spine.Child(Part("Belt", "box", Look::Solid({0.5, 0.36, 0.24, 1}), {0, 0.1, 0}, {0.7, 0.1, 0.44}));
  // The axe: a long haft with a broad bearded blade and an icy edge.
  r.weapon.Child(Part("Haft", "cylinder", Look::Solid(palette::kWood), {0, 0.45, 0}, {0.08, 0.7, 0.08}));
  r.weapon.Child(Part("AxeBlade", "box", steel, {0, 0.95, 0.2}, {0.06, 0.44, 0.4}));
  r.weapon.Child(Part("AxeEdge", "box", Look::Bright(c.trim), {0, 0.95, 0.42}, {0.07, 0.52, 0.06}));
  r.weapon.Child(Part("AxeSpike", "cone", steel, {0, 0.95, -0.12}, {0.1, 0.22, 0.1}, {-90, 0, 0}));
  r.weapon.Child(Part("AxeTop", "cone", steel, {0, 1.22, 0}, {0.1, 0.2, 0.1}));
  for (int k = 0; k < 3; ++k)
    r.handL.Child(Part("Claw" + std::to_string(k), "cone", Look::Bright(c.trim), {(k - 1) * 0.06, -0.06, 0.1},
                       {0.05, 0.18, 0.05}, {80, 0, 0}));
  return Assemble(r);
}

// 暗影之手: a slim shadow in a deep purple hood, eyes glowing, a dagger in each hand.
Obj ShadowHand() {
  Colours c{{0.38, 0.24, 0.56, 1}, {0.17, 0.15, 0.25, 1}, {0.13, 0.11, 0.18, 1}, {0.8, 0.25, 0.62, 1}, {}};
  c.eye = {1.0, 0.45, 1.0, 1};
  Build b;
  b.torsoW = 0.52;
  b.torsoD = 0.34;
  b.armThick = 0.19;
  b.legThick = 0.24;
  b.legLen = 0.84;
  Rig r = Figure(b, c, "capsule", Look::Solid(c.main));
  r.head.Child(Part("Hood", "cone", Look::Solid(c.main), {0, 0.52, -0.04}, {0.76, 0.78, 0.76}));
  r.head.Child(Part("HoodBack", "sphere", Look::Solid(c.main.Darker(0.15)), {0, 0.3, -0.1}, {0.7, 0.64, 0.62}));
  r.spine.Child(Part("Scarf", "box", Look::Solid(c.trim), {0, b.torsoH - 0.02, 0}, {0.56, 0.14, 0.42}));
  r.spine.Child(
      Part("ScarfTail", "box", Look::Solid(c.trim), {0.12, b.torsoH - 0.22, -0.42}, {0.14, 0.04, 0.66}, {-30, 12, 0}));
  r.spine.Child(Part("Sash", "box", Look::Solid(c.trim.Darker(0.3)), {0, 0.12, 0}, {0.56, 0.1, 0.38}));
  auto dagger = [&](Obj& into, const std::string& prefix) {
    into.Child(Part(prefix + "Grip", "cylinder", Look::Solid(c.second), {0, 0.02, 0}, {0.06, 0.1, 0.06}));
    into.Child(Part(prefix + "Guard", "box", Look::Solid({0.75, 0.7, 0.8, 1}), {0, 0.14, 0}, {0.24, 0.04, 0.08}));
    into.Child(Part(prefix + "Blade", "cone", Look::Bright(c.eye.Lighter(0.35)), {0, 0.5, 0}, {0.13, 0.66, 0.04}));
  };
  dagger(r.weapon, "");
  Obj offHand = Group("OffDagger", {0, -0.02, 0.04}, {80, 0, 0});
  dagger(offHand, "Off");
  r.handL.Child(offHand);
  return Assemble(r);
}

// 未来骑士: a knight of white plate with a cyan visor and crest, an energy sword and a shield.
Obj FutureKnight() {
  Colours c{{0.93, 0.95, 0.98, 1}, {0.3, 0.35, 0.44, 1}, {0.93, 0.95, 0.98, 1}, {0.2, 0.85, 0.95, 1}, {}};
  Build b;
  b.torsoW = 0.66;
  b.torsoD = 0.44;
  Rig r = Figure(b, c, "box", Look::Solid(c.main));
  const Look cyan = Look::Bright(c.trim);
  r.head.Child(Part("Visor", "box", cyan, {0, 0.3, 0.27}, {0.46, 0.12, 0.1}));
  r.head.Child(Part("Crest", "box", cyan, {0, 0.64, -0.04}, {0.06, 0.24, 0.52}));
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    r.head.Child(
        Part("EarDisc" + s, "cylinder", Look::Solid(c.second), {side * 0.3, 0.3, 0}, {0.16, 0.03, 0.16}, {0, 0, 90}));
    r.spine.Child(Part("Pauldron" + s, "sphere", Look::Solid(c.main), {side * b.shoulderX(), b.shoulderY(), 0},
                       {0.36, 0.3, 0.38}));
    r.spine.Child(
        Part("PauldronTrim" + s, "box", cyan, {side * b.shoulderX(), b.shoulderY() + 0.1, 0}, {0.3, 0.04, 0.3}));
  }
  r.spine.Child(Part("Core", "sphere", cyan, {0, b.torsoH * 0.62, b.torsoD / 2}, {0.16, 0.16, 0.08}));
  r.spine.Child(Part("Belt", "box", Look::Solid(c.second), {0, 0.1, 0}, {0.68, 0.1, 0.46}));
  r.weapon.Child(Part("Hilt", "cylinder", Look::Solid(c.second), {0, 0.02, 0}, {0.07, 0.13, 0.07}));
  r.weapon.Child(Part("Guard", "box", Look::Solid(c.main), {0, 0.16, 0}, {0.36, 0.07, 0.1}));
  r.weapon.Child(Part("Blade", "box", cyan, {0, 0.76, 0}, {0.1, 1.15, 0.04}));
  r.weapon.Child(Part("BladeGlow", "box", Look::Glow(c.trim.WithAlpha(0.3)), {0, 0.78, 0}, {0.2, 1.24, 0.1}));
  Obj shield = Group("Shield", {-0.1, 0, 0.02}, {0, 0, 90});
  shield.Child(Part("ShieldPlate", "cylinder", Look::Solid(c.main), {}, {0.66, 0.04, 0.66}));
  shield.Child(Part("ShieldRim", "cylinder", Look::Solid(c.second), {0, -0.01, 0}, {0.72, 0.03, 0.72}));
  shield.Child(Part("ShieldMark", "cylinder", cyan, {0, 0.03, 0}, {0.26, 0.03, 0.26}));
  r.handL.Child(shield);
  return Assemble(r);
}

// 闪电: a runner in navy and yellow with spiked hair, goggles and a blade of lightning.
Obj Lightning() {
  Colours c{{1.0, 0.8, 0.2, 1}, {0.16, 0.2, 0.32, 1}, {0.98, 0.84, 0.7, 1}, {0.55, 0.85, 1.0, 1}, {}};
  Build b;
  b.torsoW = 0.58;
  b.legLen = 0.84;
  b.legThick = 0.25;
  Rig r = Figure(b, c, "capsule", Look::Solid(c.second));
  const Look yellow = Look::Solid(c.main), bolt = Look::Bright({1.0, 0.95, 0.45, 1});
  for (int k = 0; k < 6; ++k) {
    double a = -60 + 24 * k;
    r.head.Child(Part("Spike" + std::to_string(k), "cone", yellow, {a / 300, 0.62, -0.08 - 0.04 * (k % 2)},
                      {0.2, 0.42, 0.2}, {-35.0 + 8 * (k % 2), 0, -a * 0.8}));
  }
  r.head.Child(Part("GoggleBand", "box", Look::Solid(c.second), {0, 0.44, 0.04}, {0.64, 0.1, 0.56}));
  for (int side : {-1, 1})
    r.head.Child(Part(side < 0 ? "LensL" : "LensR", "cylinder", Look::Bright(c.trim), {side * 0.12, 0.46, 0.3},
                      {0.14, 0.03, 0.14}, {90, 0, 0}));
  r.spine.Child(Part("Stripe", "box", bolt, {0, b.torsoH * 0.55, b.torsoD / 2 + 0.01}, {0.1, 0.5, 0.02}, {0, 0, 30}));
  r.spine.Child(Part("Belt", "box", yellow, {0, 0.1, 0}, {0.6, 0.1, 0.42}));
  for (int k = 0; k < 3; ++k)
    r.weapon.Child(Part("Bolt" + std::to_string(k), "box", bolt, {(k % 2 ? -0.08 : 0.06), 0.32 + 0.36 * k, 0},
                        {0.1, 0.42, 0.06}, {0, 0, k % 2 ? -28.0 : 24.0}));
  r.weapon.Child(Part("BoltTip", "cone", bolt, {0.04, 1.3, 0}, {0.12, 0.28, 0.06}));
  r.weapon.Child(Part("BoltGlow", "capsule", Look::Glow(c.trim.WithAlpha(0.28)), {0, 0.76, 0}, {0.3, 0.7, 0.3}));
  r.weapon.Child(Part("Grip", "cylinder", Look::Solid(c.second), {0, 0.02, 0}, {0.07, 0.12, 0.07}));
  r.handL.Child(Part("Orb", "sphere", Look::Glow(c.trim.WithAlpha(0.45)), {0, -0.04, 0.05}, {0.34, 0.34, 0.34}));
  return Assemble(r);
}

// 疾风剑客: a swordsman of the wind in a white robe and teal trousers, under a wide straw hat.
Obj GaleSwordsman() {
  Colours c{{0.95, 0.95, 0.92, 1}, {0.16, 0.6, 0.54, 1}, {0.98, 0.84, 0.7, 1}, {0.6, 1.0, 0.85, 1}, {}};
  Build b;
  b.torsoW = 0.6;
  Rig r = Figure(b, c, "capsule", Look::Solid(c.main));
  const Look straw = Look::Solid({0.9, 0.76, 0.46, 1}), teal = Look::Solid(c.second);
  r.head.Child(Part("HatBrim", "cylinder", straw, {0, 0.6, 0}, {1.25, 0.02, 1.25}));
  r.head.Child(Part("HatCrown", "cone", straw, {0, 0.76, 0}, {1.05, 0.3, 1.05}));
  r.head.Child(Part("HatBand", "cylinder", teal, {0, 0.64, 0}, {0.6, 0.04, 0.6}));
  r.head.Child(Part("Ponytail", "capsule", Look::Solid({0.16, 0.13, 0.12, 1}), {0, 0.36, -0.36}, {0.14, 0.26, 0.14},
                    {-40, 0, 0}));
  r.legL.Child(Part("HakamaL", "cylinder", teal, {0, -0.36, 0}, {0.38, 0.28, 0.38}));
  r.legR.Child(Part("HakamaR", "cylinder", teal, {0, -0.36, 0}, {0.38, 0.28, 0.38}));
  r.spine.Child(Part("Sash", "box", teal, {0, 0.12, 0}, {0.64, 0.12, 0.44}));
  r.spine.Child(Part("SashTail", "box", teal, {-0.16, 0.02, -0.3}, {0.1, 0.04, 0.5}, {-40, -15, 0}));
  r.spine.Child(Part("Scabbard", "capsule", Look::Solid({0.14, 0.2, 0.24, 1}), {-0.34, 0.12, -0.05}, {0.07, 0.55, 0.1},
                     {-70, 20, 0}));
  r.weapon.Child(Part("Handle", "cylinder", teal, {0, 0.02, 0}, {0.06, 0.14, 0.06}));
  r.weapon.Child(Part("Tsuba", "cylinder", Look::Solid(palette::kGold), {0, 0.17, 0}, {0.18, 0.02, 0.18}));
  r.weapon.Child(Part("Katana", "box", Look::Solid({0.86, 0.9, 0.96, 1}), {0, 0.78, 0.01}, {0.05, 1.2, 0.11}));
  r.weapon.Child(Part("KatanaEdge", "box", Look::Bright(c.trim), {0, 0.78, 0.07}, {0.04, 1.18, 0.02}));
  return Assemble(r);
}

// 末日使者: a herald of doom in crimson and black, horned, caped, with a burning scythe.
Obj DoomEnvoy() {
  Colours c{{0.55, 0.12, 0.16, 1}, {0.13, 0.11, 0.14, 1}, {0.16, 0.13, 0.16, 1}, {1.0, 0.5, 0.15, 1}, {}};
  c.eye = {1.0, 0.55, 0.15, 1};
  Build b;
  b.torsoW = 0.7;
  b.torsoH = 0.66;
  b.torsoD = 0.44;
  b.legLen = 0.86;
  Rig r = Figure(b, c, "box", Look::Solid(c.main));
  const Look bone = Look::Solid({0.92, 0.87, 0.78, 1}), fire = Look::Bright(c.trim);
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    r.head.Child(
        Part("Horn" + s, "cone", bone, {side * 0.22, 0.58, -0.02}, {0.16, 0.46, 0.16}, {-20, 0, -side * 35.0}));
    r.spine.Child(Part("ShoulderSpike" + s, "cone", bone, {side * (b.shoulderX() + 0.02), b.shoulderY() + 0.14, 0},
                       {0.16, 0.3, 0.16}, {0, 0, -side * 20.0}));
  }
  r.spine.Child(Part("Cape", "box", Look::Solid(c.main.Darker(0.3)), {0, 0.02, -0.32}, {0.62, 1.34, 0.05}, {14, 0, 0}));
  r.spine.Child(Part("Collar", "box", Look::Solid(c.second), {0, b.torsoH, -0.02}, {0.76, 0.16, 0.5}));
  r.spine.Child(Part("Ember", "sphere", fire, {0, b.torsoH * 0.6, b.torsoD / 2}, {0.14, 0.14, 0.06}));
  r.weapon.Child(Part("Snath", "cylinder", Look::Solid(c.second), {0, 0.6, 0}, {0.07, 0.95, 0.07}));
  r.weapon.Child(Part("Ring", "cylinder", fire, {0, 1.45, 0}, {0.12, 0.04, 0.12}));
  const double bladeTilt[3] = {-70, -95, -120};
  for (int k = 0; k < 3; ++k)
    r.weapon.Child(Part("ScytheBlade" + std::to_string(k), "box", bone, {0, 1.52 - 0.07 * k, 0.18 + 0.22 * k},
                        {0.05, 0.12, 0.3}, {bladeTilt[k] + 90, 0, 0}));
  r.weapon.Child(Part("ScytheEdge", "box", fire, {0, 1.4, 0.4}, {0.04, 0.05, 0.62}, {14, 0, 0}));
  return Assemble(r);
}

// 金属大师: a squat master of metal in bronze and steel, box-headed, with a great hammer.
Obj MetalMaster() {
  Colours c{{0.78, 0.55, 0.3, 1}, {0.45, 0.48, 0.55, 1}, {0.64, 0.68, 0.75, 1}, {0.98, 0.8, 0.3, 1}, {}};
  Build b;
  b.torsoW = 0.9;
  b.torsoH = 0.66;
  b.torsoD = 0.56;
  b.armThick = 0.3;
  b.armLen = 0.6;
  b.legThick = 0.34;
  b.legLen = 0.68;
  b.hipWidth = 0.22;
  b.head = 0.56;
  Rig r = Figure(b, c, "box", Look::Solid(c.main));
  const Look steel = Look::Solid(c.skin), gold = Look::Solid(c.trim);
  // A box head over the round one: the helm is the face.
  r.head.Child(Part("Helm", "box", steel, {0, 0.26, 0}, {0.58, 0.52, 0.56}));
  r.head.Child(Part("Slit", "box", Look::Bright(c.trim), {0, 0.3, 0.29}, {0.4, 0.08, 0.04}));
  r.head.Child(Part("Antenna", "cylinder", gold, {0, 0.62, 0}, {0.06, 0.1, 0.06}));
  r.head.Child(Part("AntennaTip", "sphere", Look::Bright({1.0, 0.4, 0.2, 1}), {0, 0.74, 0}, {0.1, 0.1, 0.1}));
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    r.spine.Child(Part("Pad" + s, "box", steel, {side * b.shoulderX(), b.shoulderY() + 0.06, 0}, {0.4, 0.24, 0.46}));
    for (int k = 0; k < 2; ++k)
      r.spine.Child(Part("Rivet" + s + std::to_string(k), "sphere", gold, {side * 0.28, 0.2 + 0.3 * k, b.torsoD / 2},
                         {0.08, 0.08, 0.05}));
  }
  r.spine.Child(Part("Furnace", "cylinder", Look::Bright({1.0, 0.55, 0.2, 1}), {0, b.torsoH * 0.52, b.torsoD / 2},
                     {0.26, 0.03, 0.26}, {90, 0, 0}));
  r.spine.Child(Part("Belt", "box", steel, {0, 0.1, 0}, {0.94, 0.12, 0.6}));
  r.weapon.Child(Part("Haft", "cylinder", Look::Solid(palette::kWood.Darker(0.2)), {0, 0.45, 0}, {0.09, 0.62, 0.09}));
  r.weapon.Child(Part("HammerHead", "box", Look::Solid(c.main), {0, 1.08, 0}, {0.44, 0.36, 0.66}));
  r.weapon.Child(Part("HammerBandA", "box", steel, {0, 1.08, 0.2}, {0.48, 0.4, 0.07}));
  r.weapon.Child(Part("HammerBandB", "box", steel, {0, 1.08, -0.2}, {0.48, 0.4, 0.07}));
  r.weapon.Child(Part("HammerFace", "box", gold, {0, 1.08, 0.35}, {0.36, 0.28, 0.04}));
  return Assemble(r);
}

// 奉先: a general in red and gold with two long pheasant plumes and a crescent halberd.
Obj Fengxian() {
  Colours c{{0.82, 0.16, 0.14, 1}, {0.16, 0.13, 0.13, 1}, {0.98, 0.84, 0.7, 1}, {0.96, 0.76, 0.26, 1}, {}};
  Build b;
  b.torsoW = 0.66;
  b.legLen = 0.86;
  b.torsoD = 0.42;
  Rig r = Figure(b, c, "box", Look::Solid(c.main));
  const Look gold = Look::Solid(c.trim), steel = Look::Solid({0.85, 0.88, 0.92, 1});
  r.head.Child(Part("HelmCap", "sphere", gold, {0, 0.42, -0.02}, {0.68, 0.42, 0.68}));
  r.head.Child(Part("HelmGem", "sphere", Look::Bright({1.0, 0.3, 0.25, 1}), {0, 0.5, 0.3}, {0.1, 0.1, 0.06}));
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    // Each plume sweeps up and back in three pieces, dark red banded with gold, a pale tip.
    const Look plume[3] = {Look::Solid({0.5, 0.14, 0.1, 1}), Look::Solid(c.trim.Darker(0.2)),
                           Look::Solid({0.62, 0.2, 0.12, 1})};
    const Vec at[3] = {{side * 0.15, 0.84, -0.02}, {side * 0.26, 1.34, -0.18}, {side * 0.4, 1.74, -0.5}};
    const Vec turn[3] = {{-15, 0, -side * 14.0}, {-30, 0, -side * 18.0}, {-58, 0, -side * 22.0}};
    for (int k = 0; k < 3; ++k)
      r.head.Child(Part("Plume" + std::to_string(k) + s, "capsule", plume[k], at[k], {0.1, 0.3, 0.1}, turn[k]));
    r.head.Child(Part("PlumeTip" + s, "sphere", Look::Solid({0.96, 0.92, 0.86, 1}), {side * 0.5, 1.98, -0.74},
                      {0.12, 0.2, 0.12}, {-60, 0, 0}));
    r.spine.Child(
        Part("Pauldron" + s, "sphere", gold, {side * b.shoulderX(), b.shoulderY() + 0.02, 0}, {0.34, 0.24, 0.38}));
  }
  r.spine.Child(Part("ChestPlate", "box", gold, {0, b.torsoH * 0.6, b.torsoD / 2}, {0.5, 0.34, 0.04}));
  r.spine.Child(Part("Cape", "box", Look::Solid(c.main.Darker(0.25)), {0, 0.02, -0.3}, {0.56, 1.26, 0.05}, {14, 0, 0}));
  r.spine.Child(Part("Belt", "box", gold, {0, 0.1, 0}, {0.68, 0.1, 0.46}));
  r.weapon.Child(Part("Shaft", "cylinder", Look::Solid(c.main.Darker(0.2)), {0, 0.7, 0}, {0.065, 1.15, 0.065}));
  r.weapon.Child(Part("SpearTip", "cone", steel, {0, 2.06, 0}, {0.13, 0.42, 0.13}));
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    r.weapon.Child(
        Part("CrescentA" + s, "box", steel, {side * 0.16, 1.74, 0}, {0.22, 0.06, 0.04}, {0, 0, side * 30.0}));
    r.weapon.Child(
        Part("CrescentB" + s, "box", steel, {side * 0.26, 1.86, 0}, {0.06, 0.26, 0.04}, {0, 0, side * 10.0}));
  }
  r.weapon.Child(Part("Tassel", "sphere", Look::Solid({0.9, 0.15, 0.12, 1}), {0, 1.56, 0}, {0.14, 0.2, 0.14}));
  return Assemble(r);
}

struct Role {
  Obj (*model)();
  Rgba accent;
};

const Role kRoles[] = {
    {GreyWolf, {0.45, 0.78, 1.0, 1}},   {ShadowHand, {0.9, 0.4, 1.0, 1}},     {FutureKnight, {0.2, 0.85, 0.95, 1}},
    {Lightning, {1.0, 0.9, 0.3, 1}},    {GaleSwordsman, {0.55, 1.0, 0.8, 1}}, {DoomEnvoy, {1.0, 0.45, 0.15, 1}},
    {MetalMaster, {1.0, 0.78, 0.3, 1}}, {Fengxian, {1.0, 0.3, 0.22, 1}},
};

Obj Body(int role) {
  Obj root("RoleBody" + std::to_string(role));
  root.Add({{"type", "Animator"}, {"controller", "Animations/Combat/Fighter"}});
  // Rotation is frozen: fighters turn by their transform, and a push must not tip them over.
  root.Add({{"type", "Rigidbody"},
            {"mass", kFighterMass},
            {"drag", kFighterDrag},
            {"angularDrag", 0.05},
            {"constraints", 112}});
  root.Add({{"type", "CapsuleCollider"}, {"center", Vec{0, 1.0, 0}.ToJson()}, {"radius", 0.45}, {"height", 2.0}});
  root.Child(kRoles[role].model());
  for (const Obj& effect : CommonEffects(kRoles[role].accent)) root.Child(effect);
  Obj skills("Effect_Skill");
  for (int n = 0; n < kSkillCount; ++n) skills.Child(SkillEffectFolder(n));
  root.Child(skills);
  return root;
}

}  // namespace

Rgba RoleAccent(int role) { return kRoles[role].accent; }

void WriteFighterBodies(const std::filesystem::path& assets) {
  for (int role = 0; role < 8; ++role)
    WriteJsonFile(assets / "Prefabs" / "Combat" / ("RoleBody" + std::to_string(role) + ".json"), Body(role).json());
}

}  // namespace combatgen
