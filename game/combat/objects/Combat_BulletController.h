#pragma once
// Firing: the shooter's muzzle flash, then a bullet of the numbered template
// ("Prefab/Bullet/0", ...) placed at the muzzle and bound to its shooter.
#include "engine/math/Vector3.h"
#include "game/combat/core/CombatTypes.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_BaseOBJ;
class Combat_BaseBullet;

class Combat_BulletController {
 public:
  Combat_BulletController() = delete;
  // `ang` is the bullet's world rotation in Euler degrees. The bullet, or null when its
  // template is missing or carries no bullet (reported).
  static Combat_BaseBullet* Shot(const SelfEffectData& fireEffect, int bulletTypeIndex, engine::Vector3 pos,
                                 engine::Vector3 ang, BulletBelongType belongtype, Combat_BaseOBJ* obj, bool ishit,
                                 int skillindex);

  static constexpr float kFireEffectTime = 0.4f;
};

}  // namespace game
