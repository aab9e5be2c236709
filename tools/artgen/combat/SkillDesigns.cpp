/*
 * Describes each skill twice: as a folder of effect objects and as a clip that poses the body,
 * shows those effects and sends the hit and move events. The two halves are tied together by
 * position and by name: ShowEffect picks an effect by its place among the folder's children, and
 * extra curves find theirs by the path that Name builds. Reordering or renaming effects in a
 * folder therefore means changing its clip too. Key and event times are fractions of the clip,
 * while the time an effect stays visible is in seconds.
 */
#include "SkillDesigns.h"

#include <functional>
#include <sstream>
#include <vector>

#include "CombatTextures.h"
#include "FighterEffects.h"
#include "Palette.h"

namespace combatgen {

namespace {

constexpr const char* kTri = "OnAniSkillTriEvent";
constexpr const char* kEffect = "OnAniSkillEffectEvent";
// The whole number sent with this event is negative for a hop back, as in Clip6, and positive for
// the advances; the second number is nonzero only for the leap in Clip4.
constexpr const char* kMove = "OnAniSkillMoveEvent";
constexpr const char* kOver = "OnAniSkillOverEvent";

// The colour of each skill: that of the role that has it in the reference settings.
const Rgba kSkillColour[kSkillCount] = {
    {0.9, 0.4, 1.0, 1},  {0.45, 0.78, 1.0, 1}, {0.55, 1.0, 0.8, 1}, {0.2, 0.85, 0.95, 1},
    {1.0, 0.3, 0.22, 1}, {1.0, 0.45, 0.15, 1}, {1.0, 0.78, 0.3, 1}, {1.0, 0.9, 0.3, 1},
};

// Fields that the callback leaves alone keep their rest values, and those it sets replace the rest
// value rather than add to it. A pose that names no head, for example, holds the head as at rest.
Pose With(const std::function<void(Pose&)>& change) {
  Pose p = RestPose();
  change(p);
  return p;
}

// The skill number keeps effect names distinct between folders, as in "Skill6_Wave". Folder and
// clip must both build the name here, or the clip's curve would address an object that does not
// exist.
std::string Name(int n, const std::string& what) { return "Skill" + std::to_string(n) + "_" + what; }

// Shows effect `index` of the folder for `seconds`, following the fighter or left in place.
void ShowEffect(Clip& c, double time, int index, double seconds, bool follow) {
  // The two times have different units. In the 1.2 s Clip0, an effect started at 0.12 for 0.75 s
  // begins at 0.144 s and ends at 0.894 s, which is about 0.745 of the clip.
  c.EventAll(time, kEffect, index, seconds, follow ? "Follow" : "");
}

// Only y is multiplied by flat, which keeps ground rings thin: 1.5 to 7.5 with 0.005 makes y go
// from 0.0075 to 0.0375. The keys span the whole clip, not the time the effect is visible, so an
// effect shown late appears already partly grown.
ExtraCurve Grow(const std::string& path, double from, double to, double flat = 1) {
  return {path, "scale", {{0, {from, from * flat, from}}, {1, {to, to * flat, to}}}};
}

// ---------------------------------------------------------------------------------------------

// 0 Whirlwind: arms flung wide, the figure spins three times and cuts all round it.
Obj Folder0() {
  const Rgba c = kSkillColour[0];
  Obj f("0");
  f.Child(Part(Name(0, "Whirl"), "cylinder", Look::Glow(c.Lighter(0.3).WithAlpha(0.85), tex::kSwirl), {0, 1.0, 0},
               {5.0, 0.005, 5.0}));
  f.Child(Decal(Name(0, "Ring"), tex::kNova, c.WithAlpha(0.8), 1.0));
  return f;
}
Clip Clip0() {
  Clip c(1.2, false);
  Pose wide = With([](Pose& p) {
    p.armR = {-10, 0, 85};
    p.armL = {-10, 0, -85};
    p.weapon = {95, 0, 0};
    p.spine = {-4, 0, 0};
    p.model = {0, -0.05, 0};
  });
  Pose crouch = wide;
  crouch.model = {0, -0.18, 0};
  crouch.spine = {16, 40, 0};
  c.At(0, RestPose()).At(0.12, crouch, Ease::Out);
  // The angle accumulates to -360, -720 and -1080 instead of restarting, because equal angles in
  // neighbouring keys would give no turn between them. The keys fall at 0.34, 0.56 and 0.78; the
  // first turn gathers speed and the linear ones keep it even.
  for (int turn = 1; turn <= 3; ++turn) {
    Pose p = wide;
    p.modelRot = {0, -360.0 * turn, 0};
    p.model = {0, turn % 2 ? 0.06 : -0.04, 0};
    c.At(0.12 + 0.22 * turn, p, turn == 1 ? Ease::In : Ease::Linear);
  }
  c.At(1.0, RestPose());
  c.Curve({Name(0, "Whirl"), "rotation", {{0, {0, 0, 0}}, {1, {0, -1440, 0}}}});
  c.Curve(Grow(Name(0, "Ring"), 1.5, 7.5, 0.005));
  ShowEffect(c, 0.12, 0, 0.75, true);
  c.EventIntFloat(0.14, kMove, 300, 0);
  // The hits come 0.22 apart, one for each turn and 0.04 before that turn completes. Only the last
  // is heavy, and it reaches a little farther.
  c.EventText(0.3, kTri, Strike("Circle", 1.2, 0, false));
  c.EventText(0.52, kTri, Strike("Circle", 1.2, 0, false));
  c.EventText(0.74, kTri, Strike("Circle", 1.4, 0, true));
  ShowEffect(c, 0.74, 1, 0.4, false);
  c.Event(0.95, kOver);
  return c;
}

// 1 Wolf Fang: a low crouch, a pounce, and one great raking sweep in front.
Obj Folder1() {
  const Rgba c = kSkillColour[1];
  Obj f("1");
  f.Child(Part(Name(1, "Claw"), "plane", Look::Glow(c.Lighter(0.5), tex::kClaw), {0, 1.0, 2.4}, {0.4, 1, 0.4}));
  f.Child(Part(Name(1, "Fang"), "plane", Look::Glow(c.Lighter(0.3).WithAlpha(0.95), tex::kSlash0), {0, 0.9, 0.6},
               {0.62, 1, 0.62}));
  f.Child(Decal(Name(1, "Howl"), tex::kRing, c.WithAlpha(0.9), 1.0));
  return f;
}
Clip Clip1() {
  Clip c(1.0, false);
  Pose crouch = With([](Pose& p) {
    p.model = {0, -0.28, 0};
    p.spine = {28, 45, 0};
    p.head = {-20, -20, 0};
    p.armR = {-50, 0, 55};
    p.armL = {-40, 0, -35};
    p.weapon = {150, 0, 0};
    p.legL = {-45, 0, 0};
    p.legR = {30, 0, 0};
  });
  Pose pounce = With([](Pose& p) {
    p.model = {0, 0.2, 0.1};
    p.modelRot = {12, 0, 0};
    p.spine = {15, -55, 0};
    p.armR = {-95, 0, -10};
    p.armL = {-100, 0, 10};
    p.weapon = {175, 0, 0};
    p.legL = {-55, 0, 0};
    p.legR = {40, 0, 0};
  });
  // The follow-through keeps the pounce's arms and legs but sinks and twists slightly further, so
  // the body does not freeze after the sweep.
  Pose hold = pounce;
  hold.model = {0, -0.1, 0.1};
  hold.spine = {20, -62, 0};
  c.At(0, RestPose()).At(0.28, crouch, Ease::Out).At(0.46, pounce, Ease::In).At(0.64, hold).At(1.0, RestPose());
  // The ring is visible from 0.04 to 0.49 of this one second clip, so it is hidden about halfway
  // through its growth.
  c.Curve(Grow(Name(1, "Howl"), 1.0, 5.0, 0.005));
  ShowEffect(c, 0.04, 2, 0.45, true);
  c.EventIntFloat(0.3, kMove, 550, 0);
  ShowEffect(c, 0.44, 1, 0.35, false);
  ShowEffect(c, 0.46, 0, 0.6, false);
  // The hit follows the pounce key at 0.46 by a hundredth, the moment the claw mark appears.
  c.EventText(0.47, kTri, Strike("Sector", 2.5, 55, true));
  c.Event(0.95, kOver);
  return c;
}

// 2 Gale Dash: a hand on the hilt, a dash like the wind, one cut as it ends.
Obj Folder2() {
  const Rgba c = kSkillColour[2];
  Obj f("2");
  Obj trail = Part(Name(2, "Trail"), "plane", Look::Glow(c.Lighter(0.4).WithAlpha(0.8), tex::kWind), {0, 1.0, -2.6},
                   {0.56, 1, 0.14}, {0, 90, 0});
  // Turned a quarter round, the streaks run along the dash and scroll along it.
  trail.Add(Scroll(2.5, 0));
  f.Child(trail);
  f.Child(Part(Name(2, "Cut"), "plane", Look::Glow(c.Lighter(0.6), tex::kSlash0), {0, 1.1, 0.7}, {0.56, 1, 0.56}));
  Obj burst(Name(2, "Burst"));
  Upright(burst, "Star", tex::kStar, c.Lighter(0.6), {0, 1.2, 2.2}, 0.3);
  f.Child(burst);
  return f;
}
Clip Clip2() {
  Clip c(1.0, false);
  Pose stance = With([](Pose& p) {
    p.model = {0, -0.2, 0};
    p.spine = {22, 50, 0};
    p.head = {-10, -45, 0};
    // A negative z on the right arm brings it across the body, towards the hilt on the other side.
    p.armR = {-25, 0, -40};
    p.armL = {-30, 0, 20};
    p.weapon = {215, 0, 0};
    p.legL = {-40, 0, 0};
    p.legR = {30, 0, 0};
  });
  // Starting from the stance keeps the hand on the hilt through the dash; only the lean and the
  // stride change.
  Pose dash = stance;
  dash.modelRot = {18, 0, 0};
  dash.legL = {-60, 0, 0};
  dash.legR = {45, 0, 0};
  Pose cut = With([](Pose& p) {
    p.model = {0, -0.15, 0};
    p.spine = {12, -65, 0};
    p.armR = {-90, 0, 45};
    p.armL = {-20, 0, -40};
    p.weapon = {178, 0, 0};
    p.legL = {-45, 0, 0};
    p.legR = {35, 0, 0};
  });
  // Repeating the cut at 0.78 holds the final pose for a moment before the return to rest.
  c.At(0, RestPose()).At(0.18, stance, Ease::Out).At(0.46, dash).At(0.56, cut, Ease::In).At(0.78, cut);
  c.At(1.0, RestPose());
  // The trail runs from 0.18 to 0.60 of this one second clip, so it covers both the dash and the
  // cut at 0.56.
  ShowEffect(c, 0.18, 0, 0.42, true);
  c.EventIntFloat(0.2, kMove, 1500, 0);
  ShowEffect(c, 0.53, 1, 0.35, false);
  ShowEffect(c, 0.55, 2, 0.25, false);
  c.EventText(0.55, kTri, Strike("Sector", 2.5, 75, true));
  c.Event(0.95, kOver);
  return c;
}

// 3 Photon Barrage: four quick lance thrusts down a narrow line, then a heavy fifth.
Obj Folder3() {
  const Rgba c = kSkillColour[3];
  Obj f("3");
  // A cone turned to point back at the fighter: a beam widening forwards.
  f.Child(Part(Name(3, "Thrust"), "cone", Look::Glow(c.Lighter(0.4).WithAlpha(0.55)), {0, 1.3, 1.7}, {0.55, 2.8, 0.55},
               {-90, 0, 0}));
  // The burst groups the star and the ring under one child of the folder, so a single effect index
  // shows both.
  Obj burst(Name(3, "Burst"));
  Upright(burst, "Star", tex::kStar, c.Lighter(0.5), {0, 1.3, 3.2}, 0.34);
  burst.Child(Decal("Nova", tex::kNova, c.WithAlpha(0.8), 3.0));
  f.Child(burst);
  return f;
}
Clip Clip3() {
  Clip c(1.1, false);
  Pose back = With([](Pose& p) {
    p.spine = {0, 30, 0};
    p.armR = {-70, 0, 20};
    p.armL = {-60, 0, -30};
    p.weapon = {180, 0, 0};
    p.legL = {-25, 0, 0};
    p.legR = {20, 0, 0};
    p.model = {0, -0.1, 0};
  });
  Pose thrust = back;
  thrust.spine = {10, -15, 0};
  thrust.armR = {-95, 0, 0};
  thrust.model = {0, -0.12, 0.2};
  c.At(0, RestPose()).At(0.08, back, Ease::Out);
  const double hits[4] = {0.17, 0.29, 0.41, 0.53};
  // At only appends, so the keys are added in time order. Drawing back takes 0.06 and the thrusts
  // are 0.12 apart, which leaves each return before the next thrust: 0.17, 0.23, 0.29, 0.35 and so
  // on.
  for (double t : hits) {
    c.At(t, thrust, Ease::Linear).At(t + 0.06, back, Ease::Linear);
    // The 0.1 s of visibility is about 0.09 of this 1.1 s clip, so the beam is gone before the
    // next thrust shows it again 0.12 later.
    ShowEffect(c, t - 0.01, 0, 0.1, true);
    c.EventText(t, kTri, Strike("Sector", 2, 20, false));
  }
  // The wind-up twists the waist to 45 degrees where the quick thrusts used 30, setting the fifth
  // blow apart from them.
  Pose pull = back;
  pull.spine = {-5, 45, 0};
  pull.armR = {-60, 0, 35};
  Pose lunge = thrust;
  lunge.model = {0, -0.2, 0.35};
  lunge.spine = {20, -20, 0};
  lunge.legL = {-50, 0, 0};
  lunge.legR = {35, 0, 0};
  c.At(0.7, pull).At(0.8, lunge, Ease::In).At(0.9, lunge).At(1.0, RestPose());
  c.EventIntFloat(0.1, kMove, 150, 0);
  c.EventIntFloat(0.34, kMove, 150, 0);
  c.EventIntFloat(0.76, kMove, 300, 0);
  ShowEffect(c, 0.78, 0, 0.2, true);
  ShowEffect(c, 0.8, 1, 0.4, false);
  c.EventText(0.8, kTri, Strike("Sector", 2.5, 25, true));
  c.Event(0.95, kOver);
  return c;
}

// 4 Sky Splitter: a crouch, a leap high and forwards, the halberd brought down on landing and
// an aftershock rolling out.
// Timed to the body: launched at kLeapLaunch, the fighter is in the air for 1.1 s of the 1.8 s
// clip (the fighter body tests check it).
constexpr double kLeapLaunch = 0.1, kLeapLand = 0.7;
Obj Folder4() {
  const Rgba c = kSkillColour[4];
  Obj f("4");
  f.Child(Decal(Name(4, "Shock"), tex::kNova, c.Lighter(0.3), 1.0));
  f.Child(Decal(Name(4, "Crack"), tex::kCrack, {1, 1, 1, 1}, 5.0, 0.03));
  f.Child(Part(Name(4, "Dome"), "sphere", Look::Glow(c.Lighter(0.4).WithAlpha(0.3)), {0, 0, 0}, {1, 1, 1}));
  return f;
}
Clip Clip4() {
  Clip c(1.8, false);
  Pose crouch = With([](Pose& p) {
    p.model = {0, -0.3, 0};
    p.spine = {25, 0, 0};
    p.armR = {-40, 0, 20};
    p.armL = {-40, 0, -20};
    p.weapon = {120, 0, 0};
    p.legL = {-40, 0, 0};
    p.legR = {-30, 0, 0};
  });
  Pose rise = With([](Pose& p) {
    p.spine = {-15, 0, 0};
    p.armR = {-175, 0, 10};
    p.armL = {-170, 0, -10};
    p.weapon = {190, 0, 0};
    p.legL = {-60, 0, 0};
    p.legR = {-20, 0, 0};
  });
  Pose slam = With([](Pose& p) {
    p.model = {0, -0.3, 0};
    p.spine = {40, 0, 0};
    p.armR = {-55, 0, 5};
    p.armL = {-55, 0, -5};
    p.weapon = {180, 0, 0};
    p.legL = {-50, 0, 0};
    p.legR = {30, 0, 0};
  });
  // From launch to landing is 0.6 of 1.8 s, or 1.08 s, close to the time in the air. The clip
  // length, both leap constants and the numbers of the move event must be changed together, or the
  // slam no longer meets the ground.
  c.At(0, RestPose()).At(kLeapLaunch, crouch, Ease::Out).At(kLeapLaunch + 0.12, rise, Ease::Out);
  c.At(kLeapLand - 0.06, rise).At(kLeapLand, slam, Ease::In).At(0.86, slam).At(1.0, RestPose());
  c.Curve(Grow(Name(4, "Shock"), 1.0, 9.0, 0.005));
  // The middle key holds the dome small until the landing, when it is first shown. Visible for 0.5
  // s, about 0.28 of the clip, it is hidden at about 0.98, almost fully grown.
  c.Curve({Name(4, "Dome"), "scale", {{0, {0.5, 0.5, 0.5}}, {kLeapLand, {0.5, 0.5, 0.5}}, {1, {7, 3, 7}}}});
  c.EventIntFloat(kLeapLaunch, kMove, 600, 750);
  ShowEffect(c, kLeapLand, 0, 0.5, false);
  // Not following the fighter, the crack stays where the landing happened.
  ShowEffect(c, kLeapLand, 1, 1.2, false);
  ShowEffect(c, kLeapLand, 2, 0.5, false);
  // The heavy blow hits close in on landing; the lighter second one comes 0.11 of the clip later,
  // about 0.2 s, and reaches out to 3.5 as the aftershock.
  c.EventText(kLeapLand + 0.01, kTri, Strike("Circle", 2.2, 0, true));
  c.EventText(kLeapLand + 0.12, kTri, Strike("Circle", 3.5, 0, false));
  c.Event(0.95, kOver);
  return c;
}

// 5 Doom Nova: a circle of power underfoot, a burning orb gathered overhead, and a blast
// that fills the ground all round.
Obj Folder5() {
  const Rgba c = kSkillColour[5];
  Obj f("5");
  f.Child(Part(Name(5, "Charge"), "sphere", Look::Glow(c.Lighter(0.2).WithAlpha(0.7)), {0, 2.9, 0.2}, {0.3, 0.3, 0.3}));
  f.Child(Decal(Name(5, "Rune"), tex::kRune, c, 4.0));
  f.Child(Decal(Name(5, "Nova"), tex::kNova, c.Lighter(0.3), 1.0, 0.05));
  f.Child(Part(Name(5, "Dome"), "sphere", Look::Glow({0.55, 0.1, 0.08, 0.35}), {0, 0, 0}, {1, 1, 1}));
  return f;
}
Clip Clip5() {
  Clip c(1.4, false);
  Pose raise = With([](Pose& p) {
    p.model = {0, 0.12, 0};
    p.spine = {-12, 0, 0};
    p.head = {-25, 0, 0};
    p.armR = {-172, 0, 15};
    p.armL = {-165, 0, -25};
    p.weapon = {185, 0, 0};
  });
  // Same pose as raise, lifted from 0.12 to 0.3, so the figure keeps floating upwards while the
  // orb charges.
  Pose hover = raise;
  hover.model = {0, 0.3, 0};
  Pose blast = With([](Pose& p) {
    p.model = {0, -0.25, 0};
    p.spine = {35, 0, 0};
    p.armR = {-45, 0, 40};
    p.armL = {-45, 0, -40};
    p.weapon = {175, 0, 0};
    p.legL = {-35, 0, 0};
    p.legR = {25, 0, 0};
  });
  c.At(0, RestPose()).At(0.18, raise, Ease::Out).At(0.45, hover).At(0.52, blast, Ease::In).At(0.78, blast);
  c.At(1.0, RestPose());
  // The orb swells until 0.48 and collapses by 0.52, when the blast pose lands. It is shown from
  // 0.1 for 0.58 s, about 0.41 of the clip, and so disappears just before the blast effects start.
  c.Curve({Name(5, "Charge"), "scale", {{0, {0.3, 0.3, 0.3}}, {0.48, {1.3, 1.3, 1.3}}, {0.52, {0.2, 0.2, 0.2}}}});
  c.Curve({Name(5, "Rune"), "rotation", {{0, {0, 0, 0}}, {1, {0, 240, 0}}}});
  c.Curve(Grow(Name(5, "Nova"), 1.0, 11.0, 0.005));
  // Growth waits for the blast at 0.52 and finishes at 0.8. The 0.4 s of visibility ends just
  // after that, at about 0.81.
  c.Curve({Name(5, "Dome"), "scale", {{0, {1, 1, 1}}, {0.52, {1, 1, 1}}, {0.8, {10, 4, 10}}}});
  ShowEffect(c, 0.04, 1, 1.1, true);
  ShowEffect(c, 0.1, 0, 0.58, true);
  ShowEffect(c, 0.52, 2, 0.45, false);
  ShowEffect(c, 0.52, 3, 0.4, false);
  c.EventText(0.53, kTri, Strike("Circle", 3.5, 0, true));
  c.Event(0.95, kOver);
  return c;
}

// 6 Iron Quake: a hop back, the hammer raised and slammed, and spikes of stone bursting out of
// the ground in a line ahead.
constexpr int kSpikes = 6;
Obj Folder6() {
  const Rgba c = kSkillColour[6];
  Obj f("6");
  Obj wave(Name(6, "Wave"));
  // The sign expression alternates the sides: even spikes stand at x = -0.25, odd ones at 0.25.
  // They start 1.6 ahead and are 1.05 apart, which puts the sixth at 6.85.
  for (int k = 0; k < kSpikes; ++k)
    wave.Child(Part("Spike" + std::to_string(k), "cone", Look::Glow(c.Lighter(0.2).WithAlpha(0.85)),
                    {0.25 * ((k % 2) * 2 - 1), 0.1, 1.6 + 1.05 * k}, {0.55, 0.1, 0.55}, {0, 0, 0}));
  f.Child(wave);
  Obj dust(Name(6, "Dust"));
  dust.Child(Part("Streak", "plane", Look::Glow(c.Lighter(0.5).WithAlpha(0.6), tex::kWind), {0, 0.06, 4.4},
                  {0.62, 1, 0.16}, {0, 90, 0}));
  dust.Child(Decal("Crack", tex::kCrack, {1, 1, 1, 1}, 3.0, 0.03));
  f.Child(dust);
  return f;
}
Clip Clip6() {
  Clip c(1.2, false);
  Pose hop = With([](Pose& p) {
    p.model = {0, 0.15, -0.1};
    p.spine = {-10, 0, 0};
    p.armR = {-100, 0, 10};
    p.armL = {-90, 0, -10};
    p.weapon = {120, 0, 0};
    p.legL = {-30, 0, 0};
    p.legR = {-10, 0, 0};
  });
  Pose raise = With([](Pose& p) {
    p.spine = {-18, 0, 0};
    p.armR = {-175, 0, 8};
    p.armL = {-168, 0, -8};
    p.weapon = {185, 0, 0};
    p.legL = {-20, 0, 0};
    p.legR = {15, 0, 0};
  });
  Pose slam = With([](Pose& p) {
    p.model = {0, -0.28, 0};
    p.spine = {42, 0, 0};
    p.armR = {-45, 0, 5};
    p.armL = {-45, 0, -5};
    p.weapon = {180, 0, 0};
    p.legL = {-45, 0, 0};
    p.legR = {30, 0, 0};
  });
  c.At(0, RestPose()).At(0.14, hop, Ease::Out).At(0.34, raise).At(0.46, slam, Ease::In).At(0.8, slam);
  c.At(1.0, RestPose());
  // The spikes burst up one after another, the farthest last, and sink again.
  for (int k = 0; k < kSpikes; ++k) {
    // Each spike starts 0.035 after the one before: the first at 0.46 with the slam, the sixth at
    // 0.635, peaking at 0.695. The peak must come before the key at 0.92, which holds for up to
    // twelve spikes at this spacing.
    double t0 = 0.46 + 0.035 * k;
    c.Curve({Name(6, "Wave") + "/Spike" + std::to_string(k),
             "scale",
             {{0, {0.5, 0.05, 0.5}},
              {t0, {0.5, 0.05, 0.5}},
              {t0 + 0.06, {0.6, 1.6 + 0.1 * k, 0.6}},
              {0.92, {0.5, 1.2, 0.5}},
              {1.0, {0.5, 0.05, 0.5}}}});
    // The curve sets the whole position, so x and z are repeated from Folder6 in each key. A
    // change to the spacing there has to be made here as well, or the spikes jump to the old
    // places.
    c.Curve({Name(6, "Wave") + "/Spike" + std::to_string(k),
             "position",
             {{0, {0.25 * ((k % 2) * 2 - 1), 0.0, 1.6 + 1.05 * k}},
              {t0 + 0.06, {0.25 * ((k % 2) * 2 - 1), 0.8, 1.6 + 1.05 * k}},
              {1.0, {0.25 * ((k % 2) * 2 - 1), 0.0, 1.6 + 1.05 * k}}}});
  }
  // The hop back begins before the hop pose is reached at 0.14, and the hammer only comes down at
  // 0.46.
  c.EventIntFloat(0.08, kMove, -450, 0);
  ShowEffect(c, 0.46, 0, 0.62, false);
  ShowEffect(c, 0.46, 1, 0.7, false);
  // A long reach with a narrow angle matches the line of spikes rather than an area round the
  // fighter.
  c.EventText(0.5, kTri, Strike("Sector", 5, 12, true));
  c.Event(0.95, kOver);
  return c;
}

// 7 Thunder Chain: three blinks forward in a crackling aura, a bolt striking down round the
// fighter after each.
Obj Folder7() {
  const Rgba c = kSkillColour[7];
  Obj f("7");
  Obj aura =
      Part(Name(7, "Aura"), "cylinder", Look::Glow({0.55, 0.85, 1.0, 0.55}, tex::kBeam), {0, 1.2, 0}, {1.5, 1.2, 1.5});
  aura.Add(Scroll(1.5, 0));
  f.Child(aura);
  // Both bolt planes and the flash hang under one object, so one index shows the complete strike.
  Obj bolt(Name(7, "Bolt"));
  Upright(bolt, "Strike", tex::kBolt, c.Lighter(0.5), {0, 2.4, 0.6}, 0.22, 0, 2.2);
  Upright(bolt, "Cross", tex::kBolt, c.Lighter(0.5), {0, 2.4, 0.6}, 0.22, 90, 2.2);
  bolt.Child(Decal("Flash", tex::kStar, c.Lighter(0.4), 3.2));
  f.Child(bolt);
  return f;
}
Clip Clip7() {
  Clip c(1.2, false);
  Pose dash = With([](Pose& p) {
    p.model = {0, -0.12, 0};
    p.spine = {32, 0, 0};
    p.head = {-25, 0, 0};
    p.armR = {40, 0, 25};
    p.armL = {45, 0, -25};
    p.weapon = {100, 0, 0};
    p.legL = {-50, 0, 0};
    p.legR = {40, 0, 0};
  });
  Pose cut = With([](Pose& p) {
    p.model = {0, -0.15, 0};
    p.spine = {15, -50, 0};
    p.armR = {-90, 0, 30};
    p.armL = {-60, 0, -30};
    p.weapon = {175, 0, 0};
    p.legL = {-35, 0, 0};
    p.legR = {30, 0, 0};
  });
  // The return cut mirrors the twist of the waist, from -50 to 50, and swings the right arm across
  // the body.
  Pose cutBack = cut;
  cutBack.spine = {15, 50, 0};
  cutBack.armR = {-90, 0, -20};
  c.At(0, RestPose()).At(0.08, dash, Ease::Out);
  const double blinks[3] = {0.08, 0.36, 0.64};
  // One round takes 0.26 and the blinks are 0.28 apart, so its last key comes before the next
  // blink: the first round ends at 0.34 and the second starts at 0.36. A longer round would put
  // the keys out of order.
  for (int k = 0; k < 3; ++k) {
    double t = blinks[k];
    c.EventIntFloat(t, kMove, 800, 0);
    // The cuts alternate as cut, cutBack, cut, with a return to the dash pose between them.
    c.At(t + 0.12, dash).At(t + 0.16, k % 2 ? cutBack : cut, Ease::Out).At(t + 0.26, dash);
    // The bolt lasts 0.25 s, about 0.21 of the clip, so it is hidden again before the next one
    // 0.28 later.
    ShowEffect(c, t + 0.15, 1, 0.25, false);
    c.EventText(t + 0.16, kTri, k < 2 ? Strike("Circle", 1.5, 0, false) : Strike("Circle", 2, 0, true));
  }
  c.At(1.0, RestPose());
  // The aura follows the fighter from 0.05 to about 0.84, past the last bolt's start at 0.79.
  ShowEffect(c, 0.05, 0, 0.95, true);
  c.Event(0.95, kOver);
  return c;
}

}  // namespace

// Writes the hit as key=value pairs split by semicolons: a heavy sector of 2.5 and 55 degrees
// becomes "HitType=Sector;Distance=2.5;Angle=55;IsHit=1". The angle is dropped for other hit
// types, so the circles pass 0.
std::string Strike(const std::string& hitType, double distance, double angle, bool heavy) {
  std::ostringstream s;
  s << "HitType=" << hitType << ";Distance=" << distance;
  if (hitType == "Sector") s << ";Angle=" << angle;
  if (heavy) s << ";IsHit=1";
  return s.str();
}

Obj SkillEffectFolder(int n) {
  // The index picks the builder directly, so n must lie in 0..kSkillCount - 1, and the order has
  // to match the table in SkillClip.
  Obj (*const folders[kSkillCount])() = {Folder0, Folder1, Folder2, Folder3, Folder4, Folder5, Folder6, Folder7};
  // Every effect waits hidden until its skill shows it.
  Json folder = folders[n]().json();
  // Only the direct children are switched off. Parts inside a group, such as the spikes of the
  // wave, stay active, so switching on the group is enough to show them.
  for (Json& effect : folder["children"]) effect["active"] = false;
  return Obj::FromJson(std::move(folder));
}

Clip SkillClip(int n) {
  // Clip n refers to the effects of folder n by index and path, so the two tables must be
  // reordered together.
  Clip (*const clips[kSkillCount])() = {Clip0, Clip1, Clip2, Clip3, Clip4, Clip5, Clip6, Clip7};
  return clips[n]();
}

}  // namespace combatgen
