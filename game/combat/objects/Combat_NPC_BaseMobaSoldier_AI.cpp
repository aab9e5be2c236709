/*
 * Makes one decision per fixed step in one of two modes, told apart by chasing_: walking the path
 * or following the held target. Finding or dropping a target uses up the whole step, so the new
 * mode first acts on the next one. Both modes walk through MoveTo, which may turn the step into an
 * attack.
 */
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_MoveComponent.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_NPC_BaseMobaSoldier_AI) {
  type.Field("rayOffY", &Combat_NPC_BaseMobaSoldier_AI::rayOffY);
  type.Field("rayLenDis", &Combat_NPC_BaseMobaSoldier_AI::rayLenDis);
}

void Combat_NPC_BaseMobaSoldier_AI::Awake() { Init(); }

void Combat_NPC_BaseMobaSoldier_AI::Init() {
  role.Reset(GetComponent<Combat_NPC_BaseMobaSoldier>());
  path = {kLaneStart, kLaneEnd};
  currentAttackTargetTime = DrawFollowTime();
}

float Combat_NPC_BaseMobaSoldier_AI::DrawFollowTime() const {
  // With fewer than two bounds the limit is 0, so a target is dropped on its first chasing step:
  // the timer is already above 0 by then.
  if (!role || role->followTargetTime.size() < 2) return 0;
  return engine::Random::Range(role->followTargetTime[0], role->followTargetTime[1]);
}

void Combat_NPC_BaseMobaSoldier_AI::FixedUpdate() {
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return;
  Combat_NPC_BaseMobaSoldier* self = role.get();
  Combat_Controller* world = Combat_Controller::Instance();
  // A fallen soldier finds no one, walks nowhere and strikes nothing.
  if (!self || !world || self->state == CombatRoleState::Dead) return;
  const engine::Vector3 at = self->transform()->position();

  Combat_BaseOBJ* target = currentTargetOBJ.get();
  // The flag decides the mode, not the reference: a target whose object has gone leaves the
  // reference empty, and the step must still reach the drop below to clear the timer.
  if (!chasing_) {
    if (Combat_BaseOBJ* found = world->GetRandOBJ(self, Combat_GetObjType::Role, false, false, self->findDistance)) {
      currentTargetOBJ.Reset(found);
      chasing_ = true;
      return;
    }
    // With two waypoints the index goes 0, 1, 2; at 2 the lane is finished and the soldier stands,
    // though it still searches each step.
    if (currentPathIndex >= static_cast<int>(path.size())) {
      self->StopMove();
      return;
    }
    const engine::Vector3 waypoint = path[static_cast<size_t>(currentPathIndex)];
    if (engine::Vector3::Distance(at, waypoint) > kWaypointReach)
      MoveTo(waypoint);
    else
      ++currentPathIndex;
    return;
  }

  currentAttackTargetTimer += engine::Time::fixedDeltaTime();
  // A target that has left the arena (a fighter revived elsewhere) is dropped as a fallen one.
  if (currentAttackTargetTimer > currentAttackTargetTime || !target || target->IsDead()) {
    // Timer and limit restart together, so the next target gets a full chase of its own length.
    currentTargetOBJ.Reset();
    chasing_ = false;
    currentAttackTargetTimer = 0;
    currentAttackTargetTime = DrawFollowTime();
    return;
  }
  const engine::Vector3 aim = target->transform()->position();
  if (engine::Vector3::Distance(at, aim) > self->attackDistance) {
    MoveTo(aim);
    return;
  }
  // Attack can refuse, and then the soldier stands without turning. The aim takes the soldier's
  // own height, so it turns level even towards a target above or below.
  self->StopMove();
  if (self->Attack()) self->movementComponet->LookToDir((engine::Vector3(aim.x, at.y, aim.z) - at).normalized());
}

void Combat_NPC_BaseMobaSoldier_AI::MoveTo(engine::Vector3 point) {
  Combat_NPC_BaseMobaSoldier* self = role.get();
  engine::Transform* t = self->transform();
  const engine::Vector3 direction = (point - t->position()).normalized();
  // Whatever stands right in front is struck instead of walked into.
  if (engine::Physics::Raycast(t->position() + engine::Vector3(0, rayOffY, 0), t->forward(), rayLenDis,
                               engine::Physics::AllLayers)) {
    // Even when Attack refuses, no walking is ordered this step. The probe follows the way the
    // soldier faces, which may differ from the direction to the point.
    self->Attack();
    return;
  }
  self->Move(direction);
}

}  // namespace game
