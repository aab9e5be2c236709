#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/objects/Combat_BaseMobaSoldier_MoveComponent.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/NPCGunnery.h"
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
  if (!chasing_) {
    // Stepping aside goes on undisturbed, or it would turn straight back into what it left.
    if (detourTimer_ > 0) {
      detourTimer_ -= engine::Time::fixedDeltaTime();
      self->Move(detourDir_);
      return;
    }
    if (Combat_BaseOBJ* found = world->GetRandOBJ(self, Combat_GetObjType::Role, false, false, self->findDistance)) {
      currentTargetOBJ.Reset(found);
      chasing_ = true;
      return;
    }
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
    DropTarget();
    return;
  }
  const engine::Vector3 aim = target->transform()->position();
  if (engine::Vector3::Distance(at, aim) > self->attackDistance) {
    MoveTo(aim);
    return;
  }
  self->StopMove();
  if (self->Attack()) self->movementComponet->LookToDir((engine::Vector3(aim.x, at.y, aim.z) - at).normalized());
}

void Combat_NPC_BaseMobaSoldier_AI::DropTarget() {
  currentTargetOBJ.Reset();
  chasing_ = false;
  currentAttackTargetTimer = 0;
  currentAttackTargetTime = DrawFollowTime();
}

bool Combat_NPC_BaseMobaSoldier_AI::Hurts(Combat_BaseOBJ* obj) const {
  Combat_Controller* world = Combat_Controller::Instance();
  if (!obj || !world || !world->isNoSameTeamAndAlive(role.get(), obj, false, false, Combat_Controller::kNoLimit))
    return false;
  switch (obj->GetOBJType()) {
    case Combat_OBJType::Role:
      return world->COL_NPC_PLAYER;
    case Combat_OBJType::NPC:
      return world->COL_NPC_NPC;
    case Combat_OBJType::Item: {
      // Only what breaks takes a blow; an obstacle shrugs it off.
      const Combat_ItemType type = static_cast<const Combat_Item*>(obj)->ItemType;
      return world->COL_NPC_ITEM && (type == Combat_ItemType::Broke_Effect || type == Combat_ItemType::Broke_Static);
    }
    case Combat_OBJType::Bullet:
      break;
  }
  return false;
}

Combat_NPC_BaseMobaSoldier_AI::Blow Combat_NPC_BaseMobaSoldier_AI::BlowAt(const engine::RaycastHit& hit) const {
  Combat_BaseOBJ* met = hit.collider ? hit.collider->gameObject()->GetComponentInParent<Combat_BaseOBJ>() : nullptr;
  if (!Hurts(met)) return Blow::Never;
  const Combat_NPC_BaseMobaSoldier* self = role.get();
  // A shot begins ahead of the muzzle: what stands nearer it flies past.
  if (self->isShooter) return hit.distance > NPCGunnery::kMuzzleLead ? Blow::Lands : Blow::Never;
  // Blows land by the centre of what they strike: a fighter can be walked up to, while the
  // middle of a building stays out of reach from its wall.
  const float reach = BlowReach();
  const float centre = engine::Vector3::Distance(self->transform()->position(), met->transform()->position());
  if (centre < reach) return Blow::Lands;
  return centre - hit.distance < reach ? Blow::Closer : Blow::Never;
}

float Combat_NPC_BaseMobaSoldier_AI::BlowReach() const {
  if (blowReach_ >= 0) return blowReach_;
  blowReach_ = 0;
  const auto* animator = GetComponent<engine::Animator>();
  if (!animator || !animator->controller()) return blowReach_;
  const engine::AnimatorController& controller = *animator->controller().get();
  for (const engine::AnimatorState& state : controller.states())
    blowReach_ = std::max(blowReach_, StrikeString::ReachOfState(controller, state.name, "OnAniAttackTriEvent", 0));
  return blowReach_;
}

void Combat_NPC_BaseMobaSoldier_AI::MoveTo(engine::Vector3 point) {
  Combat_NPC_BaseMobaSoldier* self = role.get();
  engine::Transform* t = self->transform();
  const engine::Vector3 direction = (point - t->position()).normalized();
  engine::RaycastHit hit;
  // What stands beyond the point is not in the way to it (a wall behind the lane's end).
  if (engine::Physics::Raycast(t->position() + engine::Vector3(0, rayOffY, 0), t->forward(), hit, rayLenDis,
                               engine::Physics::AllLayers) &&
      hit.distance < engine::Vector3::Distance(t->position(), point)) {
    switch (BlowAt(hit)) {
      case Blow::Lands:
        self->Attack();
        return;
      case Blow::Never:
        GoAround();
        return;
      case Blow::Closer:
        break;
    }
  }
  self->Move(direction);
}

void Combat_NPC_BaseMobaSoldier_AI::GoAround() {
  Combat_NPC_BaseMobaSoldier* self = role.get();
  // A chase into something it cannot harm is given up: the soldier turns back to its lane.
  const bool wasChasing = chasing_;
  if (chasing_) DropTarget();
  if (currentPathIndex >= static_cast<int>(path.size())) return;
  engine::Transform* t = self->transform();
  const engine::Vector3 at = t->position(), from = at + engine::Vector3(0, rayOffY, 0);
  const engine::Vector3 waypoint = path[static_cast<size_t>(currentPathIndex)];
  const engine::Vector3 way = engine::Vector3(waypoint.x - at.x, 0, waypoint.z - at.z).normalized();
  const engine::Vector3 right(way.z, 0, -way.x);
  const float stride = self->movementComponet->MoveSpeed * kDetourTime + 0.5f;
  // Straight for the lane after a chase; aside, the side taken last first; boxed in, back.
  std::vector<engine::Vector3> ways;
  if (wasChasing) ways.push_back(way);
  ways.push_back(right * detourSide_);
  ways.push_back(right * -detourSide_);
  detourDir_ = -way;
  for (const engine::Vector3& w : ways)
    if (!engine::Physics::Raycast(from, w, stride, engine::Physics::AllLayers)) {
      detourDir_ = w;
      if (engine::Vector3::Dot(w, right) != 0) detourSide_ = engine::Vector3::Dot(w, right) > 0 ? 1.0f : -1.0f;
      break;
    }
  detourTimer_ = kDetourTime;
  self->Move(detourDir_);
}

}  // namespace game
