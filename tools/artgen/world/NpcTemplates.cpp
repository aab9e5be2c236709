// The NPCs: two kinds of soldier dressed on the fighters' figure, the tank, the helicopter and
// the guard tower, all of the one army.
#include <string>

#include "../combat/CombatTextures.h"
#include "../combat/FighterEffects.h"
#include "../combat/FighterRig.h"
#include "SoldierClips.h"
#include "WorldArt.h"
#include "WorldEffects.h"
#include "WorldKit.h"
#include "WorldPalette.h"
#include "WorldTextures.h"

namespace combatgen::world {

namespace {

// The army is one side of its own: the fighters' teams are 0 and 1, and the fight's registry
// takes NPCs of one team for one army in every round, so its soldiers, vehicles and towers
// spare each other and fight every fighter.
constexpr int kArmyTeam = 2;

// Soldiers are the fighters' figure at this size: small enough that the wall probe of their
// walk (1.5 above their feet) passes over each other's helmets, big enough to read as people.
constexpr double kSoldierScale = 0.7;
// Their bodies: about the fighters' weight for their size, rotation frozen as the fighters'.
constexpr double kSoldierMass = 2.0, kSoldierDrag = 0.5;
constexpr double kSoldierRadius = 0.34, kSoldierHeight = 1.45;

Look Army() { return Look::Solid(palette::kOlive); }
// The army's star on a flat face; `turn` faces the plane outwards (it faces up unturned).
Obj Emblem(const std::string& name, Vec at, double size, Vec turn) {
  return Part(name, "plane", Look{{1, 1, 1, 1}, tex::kEmblem, true, true}, at, {size, 1, size}, turn);
}

void ApplyPose(Rig& r, const combatgen::Pose& p) {
  r.spine.Turn(p.spine);
  r.armL.Turn(p.armL);
  r.armR.Turn(p.armR);
  r.weapon.Turn(p.weapon);
}

// The soldier's figure in olive with a steel helmet and a red band, and its body.
Obj SoldierBase(const std::string& name, bool shooter, Json soldier) {
  Colours c{palette::kOlive, palette::kOliveDark, palette::kSkin, palette::kArmyRed, {}};
  Build b;
  b.legLen = 0.72;
  b.torsoW = 0.6;
  b.torsoH = 0.58;
  b.torsoD = 0.4;
  b.armLen = 0.58;
  b.head = 0.6;
  Rig r = Figure(b, c, "box", Army());
  ApplyPose(r, SoldierRest(shooter));
  const Look helmet = Look::Solid(palette::kOliveDark.Darker(0.1));
  r.head.Child(
      Part("Helmet", "sphere", helmet, {0, b.head * 0.66, -0.02}, {b.head * 1.12, b.head * 0.72, b.head * 1.15}));
  r.head.Child(Part("Brim", "cylinder", helmet, {0, b.head * 0.52, 0}, {b.head * 1.25, 0.02, b.head * 1.25}));
  r.head.Child(
      Part("Strap", "box", Look::Solid(palette::kTimber), {0, b.head * 0.2, 0.05}, {b.head * 0.9, 0.05, b.head * 0.8}));
  r.spine.Child(Part("Band", "box", Look::Solid(palette::kArmyRed), {0, b.torsoH * 0.78, 0},
                     {b.torsoW + 0.04, 0.08, b.torsoD + 0.04}));
  r.spine.Child(
      Part("Belt", "box", Look::Solid(palette::kTimber), {0, 0.1, 0}, {b.torsoW + 0.04, 0.1, b.torsoD + 0.04}));
  r.spine.Child(Part("Buckle", "box", Look::Solid(palette::kBrass), {0, 0.1, b.torsoD / 2 + 0.02}, {0.12, 0.1, 0.03}));
  r.spine.Child(
      Part("Pack", "box", Look::Solid(palette::kKhaki), {0, b.torsoH * 0.5, -b.torsoD / 2 - 0.12}, {0.44, 0.42, 0.22}));
  if (shooter) {
    r.head.Child(Part("Goggles", "box", Look::Bright(palette::kSky.Darker(0.2)), {0, b.head * 0.72, b.head * 0.46},
                      {b.head * 0.7, 0.1, 0.06}));
    // The rifle rides the chest, along the soldier's forward: the arms hold it there.
    Obj rifle("Rifle");
    rifle.At({0.06, b.torsoH * 0.5, b.torsoD / 2 + 0.1});
    rifle.Child(Part("Stock", "box", Look::Solid(palette::kTimber), {0, -0.04, -0.12}, {0.1, 0.16, 0.4}));
    rifle.Child(Part("Body", "box", Look::Solid(palette::kGunmetal), {0, 0, 0.22}, {0.1, 0.12, 0.42}));
    rifle.Child(Part("Barrel", "cylinder", Look::Solid(palette::kGunmetal.Darker(0.2)), {0, 0.02, 0.62},
                     {0.05, 0.22, 0.05}, {90, 0, 0}));
    rifle.Child(Part("Magazine", "box", Look::Solid(palette::kGunmetal), {0, -0.12, 0.2}, {0.07, 0.18, 0.1}));
    r.spine.Child(rifle);
  } else {
    r.head.Child(
        Part("Plume", "box", Look::Solid(palette::kArmyRed), {0, b.head * 1.02, -0.04}, {0.06, 0.16, b.head * 0.7}));
    r.weapon.Child(Part("Haft", "cylinder", Look::Solid(palette::kTimber), {0, 0.32, 0}, {0.07, 0.38, 0.07}));
    r.weapon.Child(
        Part("Head", "sphere", Look::Solid(palette::kGunmetal.Lighter(0.15)), {0, 0.74, 0}, {0.3, 0.3, 0.3}));
    for (int k = 0; k < 4; ++k)
      r.weapon.Child(Part("Stud" + std::to_string(k), "cone", Look::Solid(palette::kBrass), {0, 0.74, 0},
                          {0.09, 0.42, 0.09}, {90, k * 90.0, 0}));
    Obj shield = Group("Shield", {-0.08, 0, 0.04}, {0, 0, 90});
    shield.Child(Part("Face", "cylinder", Look::Solid(palette::kOliveDark), {}, {0.62, 0.04, 0.62}));
    shield.Child(Part("Rim", "cylinder", Look::Solid(palette::kBrass), {0, -0.01, 0}, {0.68, 0.03, 0.68}));
    shield.Child(Emblem("Star", {0, 0.035, 0}, 0.05, {}));
    r.handL.Child(shield);
  }
  Obj model = Assemble(r);
  model.Size({kSoldierScale, kSoldierScale, kSoldierScale});

  Obj root(name);
  root.Add(std::move(soldier));
  root.Add(AnimatorOf(shooter ? kShooterController : kMeleeController));
  root.Add({{"type", "Rigidbody"},
            {"mass", kSoldierMass},
            {"drag", kSoldierDrag},
            {"angularDrag", 0.05},
            {"constraints", 112}});
  root.Add(CapsuleCollider(kSoldierRadius, kSoldierHeight, {0, kSoldierHeight / 2, 0}));
  root.Child(model);
  root.Child(HurtFlash().Build("Effect_Hurt", 0.9, {0, 0.8, 0}));
  return root;
}

// Shared by both soldiers: their army, their toughness and their reach.
Json Soldier(int hp, int attack, double attackDistance, double findDistance, double wait, double followMin,
             double followMax, double speed, bool shooter) {
  return {{"type", "Combat_NPC_BaseMobaSoldier"},
          {"Team", kArmyTeam},
          {"MaxHP", hp},
          {"CurrentHP", hp},
          {"AttackValue", attack},
          {"attackDistance", attackDistance},
          {"findDistance", findDistance},
          {"attackWaitTime", wait},
          {"followTargetTime", Json::array({followMin, followMax})},
          {"MoveSpeedPer", speed},
          {"isShooter", shooter}};
}

// The melee soldier: mace and shield; it comes close and strikes a short arc ahead.
Obj SoldierMelee() {
  Obj root = SoldierBase("SoldierMelee", false, Soldier(1500, 200, 2.0, 9, 1.5, 6, 10, 0.45, false));
  Obj slash("Effect_Slash");
  slash.Inactive().At({0, 0.75, 0.35});
  slash.Child(Part("Arc", "plane", Look::Glow(palette::kArmyRed.Lighter(0.3).WithAlpha(0.9), tex::kSlash2), {},
                   {0.24, 1, 0.24}, {0, 0, 0}));
  slash.Child(Part("Edge", "plane", Look::Glow(palette::kWhiteHot, tex::kSlash2Core), {0, 0.02, 0}, {0.24, 1, 0.24}));
  root.Child(slash);
  return root;
}

// The rifleman: keeps its distance and fires the army's bullet from its muzzle.
Obj SoldierShooter() {
  Json soldier = Soldier(1000, 150, 9, 12, 2.2, 5, 8, 0.4, true);
  // The muzzle sits where the raised rifle's barrel ends, and points straight ahead.
  soldier["bulletPos"] = "BulletPos";
  soldier["beginShotEffectObj"] = "BulletPos/Effect_Fire";
  Obj root = SoldierBase("SoldierShooter", true, soldier);
  Obj muzzle("BulletPos");
  muzzle.At({0.12, 1.02, 0.75});
  muzzle.Child(MuzzleFlash().Build("Effect_Fire", 0.45));
  root.Child(muzzle);
  return root;
}

// ---------------------------------------------------------------------------------------------

// A tank: hull on two tracks, a turret that turns to its target with the gun and the muzzle on
// it. Breaks into hull, tracks, turret, hatch and toolbox.
Obj Tank() {
  Obj root("Tank");
  root.Add({{"type", "Combat_NPC_Tank"},
            {"Team", kArmyTeam},
            {"beginShotEffect", "Whole/Turret/Effect_Fire"},
            {"bulletPos", "Whole/Turret/Muzzle"},
            {"turret", "Whole/Turret"}});
  const Look olive = Army(), dark = Look::Solid(palette::kOliveDark), tread = Look::Solid(palette::kTrack);
  Breakable model;
  model.AddPiece("Hull", {0, 0.78, 0})
      .Add(Part("Body", "box", olive.Shadowed(), {}, {2.2, 0.62, 3.3}))
      .Add(Part("Glacis", "box", olive, {0, 0.05, 1.72}, {2.2, 0.45, 0.5}, {40, 0, 0}))
      .Add(Part("Deck", "box", dark, {0, 0.33, -0.2}, {1.9, 0.06, 2.6}))
      .Add(Part("Light", "sphere", Look::Bright(palette::kWhiteHot), {0.75, 0.12, 1.9}, {0.16, 0.16, 0.08}))
      .Add(Emblem("StarL", {-1.11, 0.02, 0}, 0.07, {0, 0, 90}))
      .Add(Emblem("StarR", {1.11, 0.02, 0}, 0.07, {0, 0, -90}));
  for (int side : {-1, 1}) {
    Breakable::Piece& track = model.AddPiece(side < 0 ? "TrackL" : "TrackR", {side * 1.3, 0.45, 0});
    track.Add(Part("Tread", "box", tread, {}, {0.55, 0.8, 3.7}));
    track.Add(Part("Guard", "box", olive, {0, 0.46, 0}, {0.64, 0.08, 3.8}));
    for (int k = 0; k < 4; ++k)
      track.Add(Part("Wheel" + std::to_string(k), "cylinder", Look::Solid(palette::kGunmetal),
                     {side * 0.29, -0.05, -1.2 + 0.8 * k}, {0.55, 0.03, 0.55}, {0, 0, 90}));
  }
  Breakable::Piece& turret = model.AddPiece("Turret", {0, 1.42, -0.1});
  turret.Add(Part("Dome", "box", olive, {}, {1.5, 0.55, 1.7}))
      .Add(Part("Cap", "sphere", olive, {0, 0.24, -0.1}, {1.3, 0.4, 1.4}))
      .Add(Part("Mantlet", "box", dark, {0, 0, 0.9}, {0.7, 0.42, 0.3}))
      .Add(Part("Gun", "cylinder", Look::Solid(palette::kGunmetal), {0, 0.02, 1.8}, {0.2, 0.8, 0.2}, {90, 0, 0}))
      .Add(Part("Brake", "cylinder", Look::Solid(palette::kGunmetal.Darker(0.2)), {0, 0.02, 2.55}, {0.3, 0.12, 0.3},
                {90, 0, 0}))
      .Add(Part("Antenna", "cylinder", Look::Solid(palette::kGunmetal), {-0.55, 0.85, -0.6}, {0.03, 0.6, 0.03}))
      .Add(Part("Pennant", "box", Look::Solid(palette::kArmyRed), {-0.45, 1.35, -0.6}, {0.2, 0.12, 0.02}));
  // The muzzle: shots leave 2 ahead of it, just past the gun's end.
  turret.WholeOnly(Group("Muzzle", {0, 0.02, 0.6}));
  turret.WholeOnly(MuzzleFlash().Build("Effect_Fire", 1.5, {0, 0.02, 2.8}));
  model.AddPiece("Hatch", {0.3, 1.95, -0.45})
      .Add(Part("Lid", "cylinder", dark, {}, {0.55, 0.06, 0.55}))
      .Add(Part("Handle", "box", Look::Solid(palette::kGunmetal), {0, 0.08, 0}, {0.3, 0.05, 0.05}));
  model.AddPiece("Toolbox", {0, 1.22, -1.45})
      .Add(Part("Box", "box", Look::Solid(palette::kKhaki), {}, {1.2, 0.3, 0.35}))
      .Add(Part("Jerrycan", "box", Look::Solid(palette::kArmyRed.Darker(0.2)), {0.75, 0.05, 0}, {0.25, 0.42, 0.35}));
  model.Whole().Add(BoxCollider({2.9, 1.9, 3.8}, {0, 0.95, 0}));
  model.Into(root);
  root.Child(HurtFlash().Build("Effect_Hurt", 2.4, {0, 1.2, 0}));
  root.Child(BigBoom().Build("Effect_BigBoom", 3.5));
  return root;
}

// A helicopter hovering over its post (its template is the one raised 2 units): a round cabin
// with a gun under the nose, a tail boom, a main rotor on its mast and a tail rotor whose own
// up points sideways, so that both turn about their own vertical axes.
Obj Heli() {
  Obj root("Heli");
  root.Add({{"type", "Combat_NPC_Heli"},
            {"Team", kArmyTeam},
            {"beginShotEffect", "Whole/Cabin/Effect_Fire"},
            {"bulletPos", "Whole/Cabin/Muzzle"},
            {"rotor", "Whole/Rotor"},
            {"rotor2", "Whole/Tail/Rotor2"}});
  const Look olive = Army(), dark = Look::Solid(palette::kOliveDark), steel = Look::Solid(palette::kGunmetal);
  Breakable model;
  Breakable::Piece& cabin = model.AddPiece("Cabin", {0, 0, 0.2});
  cabin.Add(Part("Body", "sphere", olive.Shadowed(), {}, {1.6, 1.35, 2.5}))
      .Add(Part("Canopy", "sphere", Clear(palette::kSky.Lighter(0.3).WithAlpha(0.6)), {0, 0.18, 0.62},
                {1.25, 0.95, 1.3}))
      .Add(Part("Belly", "box", dark, {0, -0.52, -0.1}, {1.0, 0.3, 1.6}))
      .Add(Part("GunPod", "cylinder", steel, {0, -0.52, 1.0}, {0.22, 0.4, 0.22}, {90, 0, 0}))
      .Add(Emblem("StarL", {-0.79, 0.05, -0.3}, 0.06, {0, 0, 90}))
      .Add(Emblem("StarR", {0.79, 0.05, -0.3}, 0.06, {0, 0, -90}));
  // Shots go a little downwards, so that from the hover they meet a fighter standing ahead.
  cabin.WholeOnly(Group("Muzzle", {0, -0.52, 1.2}, {3, 0, 0}));
  cabin.WholeOnly(MuzzleFlash().Build("Effect_Fire", 0.7, {0, -0.52, 1.55}));
  Breakable::Piece& tail = model.AddPiece("Tail", {0, 0.2, -2.0});
  tail.Add(Part("Boom", "cylinder", olive, {0, 0, 0.2}, {0.34, 1.3, 0.34}, {90, 0, 0}))
      .Add(Part("Fin", "box", olive, {0, 0.42, -1.05}, {0.08, 0.8, 0.5}, {-15, 0, 0}))
      .Add(Part("Stabiliser", "box", dark, {0, 0.05, -0.85}, {1.1, 0.06, 0.32}));
  Obj rotor2("Rotor2");
  rotor2.At({0.24, 0.42, -1.1}).Turn({0, 0, 90});
  rotor2.Child(Part("Hub", "cylinder", steel, {}, {0.16, 0.06, 0.16}));
  rotor2.Child(Part("BladeA", "box", Look::Solid(palette::kGunmetal.Darker(0.3)), {}, {1.1, 0.03, 0.14}));
  rotor2.Child(Part("BladeB", "box", Look::Solid(palette::kGunmetal.Darker(0.3)), {}, {0.14, 0.03, 1.1}));
  tail.Add(rotor2);
  Breakable::Piece& rotor = model.AddPiece("Rotor", {0, 0.95, 0.2});
  rotor.Add(Part("Mast", "cylinder", steel, {0, -0.12, 0}, {0.14, 0.16, 0.14}))
      .Add(Part("Hub", "cylinder", steel, {0, 0.06, 0}, {0.3, 0.06, 0.3}))
      .Add(Part("BladeA", "box", Look::Solid(palette::kGunmetal.Darker(0.3)), {0, 0.08, 0}, {5.2, 0.04, 0.26}))
      .Add(Part("BladeB", "box", Look::Solid(palette::kGunmetal.Darker(0.3)), {0, 0.08, 0}, {0.26, 0.04, 5.2}))
      .Add(Part("Blur", "cylinder", Look::Glow(palette::kGunmetal.WithAlpha(0.35)), {0, 0.08, 0}, {5.2, 0.01, 5.2}))
      .Add(Part("Tips", "cylinder", Look::Glow({1, 1, 1, 0.7}, tex::kRing), {0, 0.09, 0}, {5.3, 0.01, 5.3}));
  for (int side : {-1, 1}) {
    Breakable::Piece& skid = model.AddPiece(side < 0 ? "SkidL" : "SkidR", {side * 0.72, -0.9, 0.2});
    skid.Add(Part("Rail", "cylinder", steel, {}, {0.09, 1.1, 0.09}, {90, 0, 0}));
    for (int k : {-1, 1})
      skid.Add(Part(k < 0 ? "StrutA" : "StrutB", "box", steel, {-side * 0.12, 0.25, k * 0.55}, {0.06, 0.5, 0.06},
                    {0, 0, side * 25.0}));
  }
  model.Whole().Add(BoxCollider({1.6, 1.5, 2.6}, {0, 0, 0.2}));
  model.Into(root);
  root.Child(HurtFlash().Build("Effect_Hurt", 2.0));
  root.Child(BigBoom().Build("Effect_BigBoom", 3.5));
  return root;
}

// The army's guard tower: a sandstone keep with crenellations, as the arena's own towers are
// built, and a brass cannon on top that turns and tilts to its target.
Obj Tower() {
  Obj root("Tower");
  root.Add({{"type", "Combat_NPC_MobaTower"},
            {"Team", kArmyTeam},
            {"MaxHP", 3000},
            {"CurrentHP", 3000},
            {"AttackValue", 250},
            {"beginShotEffect", "Turret/Effect_Fire"},
            {"bulletPos", "Turret/Muzzle"},
            {"turret", "Turret"},
            {"attckDistance", 14},
            {"shotTime", 1.8},
            {"findAttackTime", Json::array({2.0, 4.0})}});
  root.Add(BoxCollider({2.4, 3.2, 2.4}, {0, 1.6, 0}));
  Obj keep("Keep");
  const Look stone = Look::Solid({1, 1, 1, 1}).Textured(tex::kWall);
  keep.Child(Part("Plinth", "box", Look::Solid(palette::kWallShade), {0, 0.15, 0}, {2.6, 0.3, 2.6}));
  keep.Child(Part("Walls", "cylinder", stone.Shadowed(), {0, 1.55, 0}, {2.2, 1.4, 2.2}));
  keep.Child(Part("Band", "cylinder", Look::Solid(palette::kRoof), {0, 2.6, 0}, {2.3, 0.12, 2.3}));
  keep.Child(Part("Parapet", "cylinder", stone, {0, 2.95, 0}, {2.5, 0.22, 2.5}));
  for (int k = 0; k < 8; ++k) {
    double a = k * 45.0 * 3.14159265358979 / 180;
    keep.Child(Part("Merlon" + std::to_string(k), "box", stone, {std::sin(a) * 1.1, 3.32, std::cos(a) * 1.1},
                    {0.38, 0.34, 0.3}, {0, k * 45.0, 0}));
  }
  keep.Child(Part("Door", "box", Look::Solid({1, 1, 1, 1}).Textured(tex::kDoor), {0, 0.85, 1.07}, {0.6, 1.1, 0.06}));
  keep.Child(Part("Banner", "plane", Look::Bright({1, 1, 1, 1}).Textured(tex::kBanner), {0, 1.85, 1.12},
                  {0.06, 1, 0.13}, {90, 0, 0}));
  root.Child(keep);
  Obj turret("Turret");
  turret.At({0, 3.45, 0});
  turret.Child(Part("Dome", "sphere", Look::Solid(palette::kBrass).Shadowed(), {}, {1.2, 0.9, 1.2}));
  turret.Child(Part("Ring", "cylinder", Look::Solid(palette::kGunmetal), {0, -0.3, 0}, {1.3, 0.08, 1.3}));
  turret.Child(
      Part("Barrel", "cylinder", Look::Solid(palette::kGunmetal), {0, 0.05, 0.9}, {0.26, 0.55, 0.26}, {90, 0, 0}));
  turret.Child(Part("Mouth", "cylinder", Look::Solid(palette::kBrass.Darker(0.2)), {0, 0.05, 1.45}, {0.36, 0.08, 0.36},
                    {90, 0, 0}));
  turret.Child(Emblem("Star", {0, 0.2, -0.61}, 0.05, {-90, 0, 0}));
  turret.Child(Group("Muzzle", {0, 0.05, 0.5}));
  turret.Child(MuzzleFlash().Build("Effect_Fire", 1.2, {0, 0.05, 1.75}));
  root.Child(turret);
  root.Child(HurtFlash().Build("Effect_Hurt", 2.0, {0, 1.8, 0}));
  root.Child(BigBoom().Build("Effect_BigBoom", 3.5));
  return root;
}

}  // namespace

void WriteNpcs(const std::filesystem::path& assets) {
  Obj (*const npcs[res::kNpcCount])() = {Heli, Tank, Tower, SoldierMelee, SoldierShooter};
  for (int k = 0; k < res::kNpcCount; ++k)
    WriteJsonFile(assets / (std::string(res::kNpcs[k]) + ".json"), npcs[k]().json());
  WriteSoldierControllers(assets);
}

}  // namespace combatgen::world
