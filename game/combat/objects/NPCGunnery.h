#pragma once
// What tanks, helicopters and towers share: turning a part towards a target by a blend of
// rotations, and firing the shell from the muzzle.
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseOBJ;
class Combat_BaseNPC;
class Combat_BaseRole;

class NPCGunnery {
 public:
  NPCGunnery() = delete;
  // Blends `part`'s rotation towards looking along `direction` by `factor` (clamped to 0..1);
  // along no direction it keeps its rotation.
  static void Turn(engine::Transform* part, engine::Vector3 direction, float factor);
  // The muzzle flash and bullet 0 from 2 units ahead of the muzzle, along the muzzle, for
  // `shooter` (a template without a muzzle fires from the shooter itself).
  static void Fire(const SelfEffectData& flash, const engine::Transform* bulletPos, Combat_BaseOBJ* shooter);

  // A vehicle's watch over one frame of play: when the look timer runs out, a new fighter
  // within a range drawn from the settings becomes `target`; `aiming` turns towards it; when
  // the shot timer runs out and there is a target, a shell is fired. A countdown that lands
  // on zero exactly acts too: left at zero it would never run again.
  struct Watch {
    float& looktimer;
    float& shottimer;
    float lookSpeed;
    engine::ObjectRef<Combat_BaseRole>& target;
  };
  // A vehicle's life, the damage of its shells and its first timers, drawn from the settings.
  static void DrawVehicle(Combat_BaseNPC* vehicle, Watch watch);
  static void KeepWatch(Combat_BaseNPC* vehicle, Watch watch, engine::Transform* aiming, const SelfEffectData& flash,
                        const engine::Transform* bulletPos);

  static constexpr float kMuzzleLead = 2;
};

}  // namespace game
