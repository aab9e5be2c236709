#pragma once
// The jointed figure every body of the fight is dressed on: the fighters and the arena's
// soldiers share its joints (and so the clips of FighterPose.h), not its sizes.
#include <string>

#include "Palette.h"
#include "SceneJson.h"

namespace combatgen {

// Proportions of a figure.
struct Build {
  double legLen = 0.8, legThick = 0.28, hipWidth = 0.17;
  double torsoW = 0.62, torsoH = 0.62, torsoD = 0.40;
  double armLen = 0.62, armThick = 0.22;
  double head = 0.62;
  double hipY() const { return legLen + 0.05; }
  double shoulderX() const { return torsoW / 2 + armThick * 0.35; }
  double shoulderY() const { return torsoH - 0.04; }
};

// The jointed objects of one body while it is dressed; Assemble nests them.
struct Rig {
  Build b;
  Obj model{"Model"}, legL{"LegL"}, legR{"LegR"}, spine{"Spine"}, head{"Head"};
  Obj armL{"ArmL"}, armR{"ArmR"}, handL{"HandL"}, handR{"HandR"}, weapon{"Weapon"};
};

struct Colours {
  Rgba main, second, skin, trim, glow;
  Rgba eye = palette::kNavy.Darker(0.5);
};

// The plain figure: legs with feet, a torso (its mesh chosen by the role), a head with eyes,
// arms with hands, standing in the rest pose. Decorations and the weapon are added afterwards.
Rig Figure(const Build& b, const Colours& c, const std::string& torsoMesh, const Look& torsoLook);

// Nests the joints into the figure's "Model" object.
Obj Assemble(Rig& r);

// An empty object that groups parts.
Obj Group(const std::string& name, Vec at = {}, Vec turn = {});

}  // namespace combatgen
