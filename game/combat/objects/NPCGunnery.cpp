/*
 * Keeps no state of its own: the timers and target belong to the vehicle and are changed through
 * the references in Watch. DrawVehicle gives them their first values, then KeepWatch runs once a
 * frame and chooses, turns and fires in that order, so a shot follows the turn of its own frame.
 */
#include "game/combat/objects/NPCGunnery.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseOBJ.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/objects/Combat_BulletController.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

void NPCGunnery::Turn(engine::Transform* part, engine::Vector3 direction, float factor) {
  if (!part || direction.sqrMagnitude() == 0) return;
  // The factor is a share of the turn still left, so the part slows as it closes in: speed 5 over
  // 0.02 seconds covers a tenth of the remainder.
  part->SetRotation(engine::Quaternion::Lerp(part->rotation(), engine::Quaternion::LookRotation(direction), factor));
}

void NPCGunnery::Fire(const SelfEffectData& flash, const engine::Transform* bulletPos, Combat_BaseOBJ* shooter) {
  const engine::Transform* muzzle = bulletPos ? bulletPos : shooter->transform();
  // The shell takes the muzzle's angles, not the target's position, so a shot fired before the
  // turn is finished goes wide.
  Combat_BulletController::Shot(flash, 0, muzzle->position() + muzzle->forward() * kMuzzleLead, muzzle->eulerAngles(),
                                BulletBelongType::NPC, shooter, false, -1);
}

void NPCGunnery::DrawVehicle(Combat_BaseNPC* vehicle, Watch watch) {
  const Combat_SettingNPC& s = Combat_Setting::Setting().NPCSetting;
  // One draw sets both values, so the vehicle starts at full life. A settings list without two
  // bounds makes at() throw.
  vehicle->MaxHP = vehicle->CurrentHP = engine::Random::Range(s.HPValue.at(0), s.HPValue.at(1));
  vehicle->AttackValue = engine::Random::Range(s.AttackValue.at(0), s.AttackValue.at(1));
  watch.shottimer = engine::Random::Range(s.ShotTimer.at(0), s.ShotTimer.at(1));
  watch.looktimer = engine::Random::Range(s.AttackTimer.at(0), s.AttackTimer.at(1));
}

void NPCGunnery::KeepWatch(Combat_BaseNPC* vehicle, Watch watch, engine::Transform* aiming, const SelfEffectData& flash,
                           const engine::Transform* bulletPos) {
  const Combat_SettingNPC& s = Combat_Setting::Setting().NPCSetting;
  const float dt = engine::Time::deltaTime();
  if (watch.looktimer > 0) {
    watch.looktimer -= dt;
    if (watch.looktimer <= 0) {
      // The overshoot is discarded: 0.01 seconds left minus a frame of 0.02 gives -0.01, and a
      // whole new interval is drawn.
      watch.looktimer = engine::Random::Range(s.AttackTimer.at(0), s.AttackTimer.at(1));
      const float range = engine::Random::Range(s.AttackDistance.at(0), s.AttackDistance.at(1));
      Combat_Controller* world = Combat_Controller::Instance();
      Combat_BaseOBJ* found =
          world ? world->GetRandOBJ(vehicle, Combat_GetObjType::Role, false, false, range) : nullptr;
      // Finding no fighter clears the old target as well.
      watch.target.Reset(dynamic_cast<Combat_BaseRole*>(found));
    }
  }
  if (Combat_BaseRole* target = watch.target.get(); target && aiming) {
    const engine::Vector3 at = target->transform()->position();
    // The target's height is replaced by the part's own, which keeps the turn level.
    Turn(aiming, engine::Vector3(at.x, aiming->position().y, at.z) - aiming->position(), dt * watch.lookSpeed);
  }
  if (watch.shottimer > 0) {
    watch.shottimer -= dt;
    if (watch.shottimer <= 0) {
      // The interval restarts with or without a target, so shots do not accumulate.
      watch.shottimer = engine::Random::Range(s.ShotTimer.at(0), s.ShotTimer.at(1));
      if (watch.target) Fire(flash, bulletPos, vehicle);
    }
  }
}

}  // namespace game
