#pragma once
// The effects every fighter carries, inactive until the fight shows them: its born and
// healing glows, the hurt flash and the three slashes of its combo.
#include <string>
#include <vector>

#include "SceneJson.h"

namespace combatgen {

// "Effect_Born", "Effect_AddHP", "Effect_Hurt", "NormalSlash0", "NormalSlash1", "NormalSlash2",
// lit in the role's colour.
std::vector<Obj> CommonEffects(const Rgba& accent);

// A flat disc on the ground: a squashed cylinder shows its texture on its top face.
Obj Decal(const std::string& name, const std::string& texture, Rgba colour, double diameter, double y = 0.04);

// A picture standing upright and facing forward, seen from both sides: two planes back to
// back, `size` times the plane's 10 units across (`tall` times as high).
void Upright(Obj& into, const std::string& name, const std::string& texture, Rgba colour, Vec at, double size,
             double yaw = 0, double tall = 1);

// A texture that scrolls over its surface (the fight's UVscroll component).
Json Scroll(double speedX, double speedY);

}  // namespace combatgen
