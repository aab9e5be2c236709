/*
 * Builds a body as separate joint objects and then nests them into one tree. Figure places, turns
 * and dresses the joints but leaves them apart in the Rig, so parts can still be added to one
 * joint at a time. Assemble comes last, because Child copies the child's JSON: a part added to a
 * joint afterwards does not reach the tree it returned.
 */
#include "FighterRig.h"

#include "FighterPose.h"

namespace combatgen {

Rig Figure(const Build& b, const Colours& c, const std::string& torsoMesh, const Look& torsoLook) {
  Rig r;
  r.b = b;
  const Look main = Look::Solid(c.main), second = Look::Solid(c.second), skin = Look::Solid(c.skin);
  for (int side : {-1, 1}) {
    Obj& leg = side < 0 ? r.legL : r.legR;
    const std::string s = side < 0 ? "L" : "R";
    leg.At({side * b.hipWidth, b.hipY(), 0});
    leg.Child(Part("Leg" + s + "_Mesh", "capsule", second, {0, -b.legLen / 2 + 0.04, 0},
                   {b.legThick, b.legLen / 2, b.legThick}));
    // The foot's centre ends 0.07 above the ground whatever the leg length, half its 0.14 height:
    // hipY is legLen + 0.05 and the foot hangs legLen - 0.02 below it.
    leg.Child(Part("Foot" + s, "box", Look::Solid(c.main.Darker(0.35)), {0, -b.legLen + 0.02, 0.06},
                   {b.legThick * 0.95, 0.14, b.legThick * 1.5}));
    Obj& arm = side < 0 ? r.armL : r.armR;
    Obj& hand = side < 0 ? r.handL : r.handR;
    arm.At({side * b.shoulderX(), b.shoulderY(), 0});
    arm.Child(Part("Arm" + s + "_Mesh", "capsule", main, {0, -b.armLen / 2 + 0.02, 0},
                   {b.armThick, b.armLen / 2, b.armThick}));
    hand.At({0, -b.armLen, 0});
    hand.Child(Part("Hand" + s + "_Mesh", "sphere", skin, {}, {0.2, 0.2, 0.2}));
  }
  const Pose rest = RestPose();
  r.armL.Turn(rest.armL);
  r.armR.Turn(rest.armR);
  r.spine.Turn(rest.spine);
  r.weapon.Turn(rest.weapon);
  r.model.Child(Part("Pelvis", "box", second, {0, b.hipY() + 0.02, 0}, {b.torsoW * 0.8, 0.24, b.torsoD * 0.9}));
  r.spine.At({0, b.hipY(), 0});
  // The torso carries the figure's blob shadow: it is the part that stays over the feet.
  r.spine.Child(
      Part("Torso", torsoMesh, torsoLook.Shadowed(), {0, b.torsoH / 2 + 0.04, 0}, {b.torsoW, b.torsoH, b.torsoD}));
  r.head.At({0, b.torsoH + 0.1, 0});
  r.head.Child(Part("Head_Mesh", "sphere", skin, {0, b.head / 2 - 0.02, 0}, {b.head, b.head * 0.96, b.head}));
  for (int side : {-1, 1})
    r.head.Child(Part(side < 0 ? "EyeL" : "EyeR", "sphere", Look::Bright(c.eye),
                      {side * b.head * 0.18, b.head * 0.5, b.head * 0.44}, {0.08, 0.11, 0.05}));
  return r;
}

Obj Assemble(Rig& r) {
  // Nesting runs from the innermost joint outwards, since each Child call takes a snapshot: a
  // weapon added to the hand after the hand went into the arm would be lost. The joints in r are
  // changed, so a second call on the same Rig would nest everything twice.
  r.handR.Child(r.weapon);
  r.armR.Child(r.handR);
  r.armL.Child(r.handL);
  r.spine.Child(r.head).Child(r.armL).Child(r.armR);
  r.model.Child(r.legL).Child(r.legR).Child(r.spine);
  return r.model;
}

Obj Group(const std::string& name, Vec at, Vec turn) {
  Obj o(name);
  o.At(at).Turn(turn);
  return o;
}

}  // namespace combatgen
