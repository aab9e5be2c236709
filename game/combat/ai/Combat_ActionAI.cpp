#include "game/combat/ai/Combat_ActionAI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"
#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOGamingController.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_ActionAI) {
  type.Field("rayOffY", &Combat_ActionAI::rayOffY);
  type.Field("rayLenDis", &Combat_ActionAI::rayLenDis);
  type.Field("AILevel", &Combat_ActionAI::AILevel);
  type.Field("currentAIBehavior", &Combat_ActionAI::currentAIBehavior);
  type.Field("currentBehaviorTimer", &Combat_ActionAI::currentBehaviorTimer);
}

namespace {
const Combat_SettingDataAI& AI() { return Combat_Setting::Setting().AISetting; }
// Where a level past the settings' arrays would index, the highest level there is stands in.
float AtLevel(const std::vector<float>& perLevel, int level) {
  return perLevel.at(static_cast<size_t>(std::clamp(level, 0, static_cast<int>(perLevel.size()) - 1)));
}
}  // namespace

void Combat_ActionAI::Awake() {
  role.Reset(GetComponent<Combat_ActionRole>());
  // The human's bar is on the HUD, also while the bot brain drives the human.
  if (role && role->PlayerIndex != 0) IOGamingController::Instance()->CreateHPBar(role->PlayerIndex, transform());
}

float Combat_ActionAI::Chance() const { return engine::Random::value(); }

bool Combat_ActionAI::Present(const Combat_BaseOBJ* obj) { return obj && !obj->gameObject()->IsDestroyPending(); }

void Combat_ActionAI::FixedUpdate() {
  if (!role || !IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return;
  if (currentAIBehavior == Combat_AIBehaviorType::None) {
    ChooseNewBehavior();
    return;
  }
  currentBehaviorTimer += engine::Time::fixedDeltaTime();
  StepBehavior();
  if (currentBehaviorTime < currentBehaviorTimer) ChooseNewBehavior();
}

void Combat_ActionAI::ChooseNewBehavior() {
  const Combat_SettingDataAI& ai = AI();
  currentTargetDistance = engine::Random::Range(ai.AttackDistance[0], ai.AttackDistance[1]);
  if (Chance() > AtLevel(ai.LevelPercent, AILevel)) {
    const Combat_AIBehaviorType defensive[] = {Combat_AIBehaviorType::DefenseStay, Combat_AIBehaviorType::DefenseRun,
                                               Combat_AIBehaviorType::DefenseAttackAir};
    currentAIBehavior = defensive[engine::Random::Range(0, 3)];
  } else {
    const Combat_AIBehaviorType offensive[] = {Combat_AIBehaviorType::AttackItem, Combat_AIBehaviorType::AttackTar};
    currentAIBehavior = offensive[engine::Random::Range(0, 2)];
  }
  const std::vector<float>& span =
      currentAIBehavior == Combat_AIBehaviorType::DefenseStay ? ai.BehaviorStayTime : ai.BehaviorNormalTime;
  currentBehaviorTime = engine::Random::Range(span[0], span[1]);
  currentBehaviorTimer = 0;
  ChooseTarget();
  role->Move(engine::Vector3::zero());
}

void Combat_ActionAI::ChooseTarget() {
  const Combat_SettingDataAI& ai = AI();
  Combat_Controller* world = Combat_Controller::Instance();
  Combat_BaseOBJ* obj = nullptr;
  if (Chance() > AtLevel(ai.LevelPercent, AILevel)) {
    if (Chance() < ai.AttackNpcOrItemPer) {
      if (world) obj = world->GetRandOBJ(role.get(), Combat_GetObjType::NPC, false, false, Combat_Controller::kNoLimit);
    } else if (world && world->itemController) {
      obj = world->itemController->GetRandItem();
    }
    currentTargetItem.Reset(obj);
  } else {
    if (world) obj = world->GetRandOBJ(role.get(), Combat_GetObjType::Role, false, false, Combat_Controller::kNoLimit);
    currentTargetRole.Reset(static_cast<Combat_BaseRole*>(obj));
  }
  if (obj) {
    engine::Vector3 p = obj->transform()->position();
    p.y = std::min(p.y, ai.FindPointMaxY);
    currentTargetPos = p;
  } else {
    currentTargetPos = engine::Vector3::zero();
  }
}

bool Combat_ActionAI::IsFar(engine::Vector3 to) const {
  const engine::Vector3 own = transform()->position();
  const float flat = engine::Vector3::Distance(own, engine::Vector3(to.x, own.y, to.z));
  const float full = engine::Vector3::Distance(own, to);
  return flat >= 0.5f * currentTargetDistance && full > currentTargetDistance;
}

void Combat_ActionAI::StepBehavior() {
  const bool hasPoint =
      currentTargetPos.sqrMagnitude() > engine::Vector3::kNormalizeEpsilon * engine::Vector3::kNormalizeEpsilon;
  switch (currentAIBehavior) {
    case Combat_AIBehaviorType::None:
      break;
    case Combat_AIBehaviorType::DefenseStay:
      role->StopMove();
      break;
    case Combat_AIBehaviorType::DefenseRun:
      if (!hasPoint) {
        ChooseNewBehavior();
      } else if (IsFar(currentTargetPos)) {
        MoveToTarget(currentTargetPos);
      } else {
        role->StopMove();
        ChooseNewBehavior();
      }
      break;
    case Combat_AIBehaviorType::DefenseAttackAir:
      // A swing at the point, where nothing may stand: no skill is spent on it.
      if (!hasPoint)
        ChooseNewBehavior();
      else
        DoAttack(currentTargetPos, false);
      break;
    case Combat_AIBehaviorType::AttackTar:
    case Combat_AIBehaviorType::AttackItem: {
      Combat_BaseOBJ* target = currentAIBehavior == Combat_AIBehaviorType::AttackTar
                                   ? static_cast<Combat_BaseOBJ*>(currentTargetRole.get())
                                   : currentTargetItem.get();
      if (!Present(target)) {
        ChooseNewBehavior();
        break;
      }
      const engine::Vector3 at = target->transform()->position();
      const float d = engine::Vector3::Distance(transform()->position(), at);
      if (target->IsDead() && (d < role->attackComponet->NextStrikeReach() || ReadySkillReaching(d) >= 0)) {
        role->StopMove();
        ChooseNewBehavior();
        break;
      }
      DoAttack(at, true);
      break;
    }
  }
}

void Combat_ActionAI::MoveToTarget(engine::Vector3 tarpos) {
  role->Move((tarpos - transform()->position()).normalized());
  const engine::Vector3 from = transform()->position() + engine::Vector3(0, rayOffY, 0);
  if (engine::Physics::Raycast(from, transform()->forward(), rayLenDis)) {
    if (Chance() < 0.5f)
      role->Jump();
    else
      role->Attack();
  }
}

void Combat_ActionAI::DoAttack(engine::Vector3 at, bool skills) {
  const Combat_SettingDataAI& ai = AI();
  const engine::Vector3 own = transform()->position();
  const float d = engine::Vector3::Distance(own, at);
  const int slot = skills ? ReadySkillReaching(d) : -1;
  if (slot >= 0 && Chance() <= AtLevel(ai.LevelSkillPercent, AILevel)) {
    role->LookToDir((engine::Vector3(at.x, own.y, at.z) - own).normalized());
    role->UseSkill(slot);
    return;
  }
  if (!(d < role->attackComponet->NextStrikeReach())) {
    MoveToTarget(at);
    return;
  }
  role->StopMove();
  if (Chance() <= AtLevel(ai.LevelAttackPercent, AILevel)) role->Attack();
}

int Combat_ActionAI::ReadySkillReaching(float distance) {
  if (!roundPlayer) roundPlayer = &IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(role->PlayerIndex));
  IOGamingController* match = IOGamingController::Instance();
  for (size_t slot = 0; slot < roundPlayer->skillIndex.size(); ++slot) {
    const int s = static_cast<int>(slot);
    if (match->CanUseSkill(role->PlayerIndex, s) && distance < role->skillComponent->SkillReach(s)) return s;
  }
  return -1;
}

}  // namespace game
