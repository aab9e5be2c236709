#pragma once
// What tanks, helicopters and towers share: turning a part towards a target by a blend of
// rotations, and firing the shell from the muzzle.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseOBJ;

class NPCGunnery {
 public:
  NPCGunnery() = delete;
  // Blends `part`'s rotation towards looking along `direction` by `factor` (clamped to 0..1);
  // along no direction it keeps its rotation.
  static void Turn(engine::Transform* part, engine::Vector3 direction, float factor);
  // The muzzle flash and bullet 0 from 2 units ahead of the muzzle, along the muzzle, for
  // `shooter` (a template without a muzzle fires from the shooter itself).
  static void Fire(const SelfEffectData& flash, const engine::Transform* bulletPos, Combat_BaseOBJ* shooter);

  static constexpr float kMuzzleLead = 2;
};

}  // namespace game
