#pragma once
// The eight skills of the settings, one per global skill number: what each looks like (its
// effect folder, "Effect_Skill/<n>") and how it moves and strikes (its clip, state "Skill<n>").
//
//   0 Whirlwind      three spins on the spot, a circle strike on each turn
//   1 Wolf Fang      a pounce and one wide forward sector
//   2 Gale Dash      a long dash ending in one draw-cut
//   3 Photon Barrage five lance thrusts in a narrow line, the last one heavy
//   4 Sky Splitter   a leap and a slam, then an aftershock ring
//   5 Doom Nova      a charge overhead and one great circle blast
//   6 Iron Quake     a hop back, then a shock line of spikes far ahead
//   7 Thunder Chain  three blinks forward, lightning striking round each
#include <string>

#include "FighterPose.h"
#include "SceneJson.h"

namespace combatgen {

inline constexpr int kSkillCount = 8;

// The folder "n" of a body's "Effect_Skill": the skill's effect objects, in the order its
// clip's effect events number them.
Obj SkillEffectFolder(int n);

// The clip of state "Skill<n>".
Clip SkillClip(int n);

// The strike string of the fighter's strike events.
std::string Strike(const std::string& hitType, double distance, double angle, bool heavy);

}  // namespace combatgen
