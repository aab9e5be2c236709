#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOGamingController.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_ActionRole_SkillComponet) {}

void Combat_ActionRole_SkillComponet::Awake() {
  role.Reset(GetComponent<Combat_ActionRole>());
  animator.Reset(GetComponent<engine::Animator>());
  SetUpEffects();
  RegisterHandler("OnAniSkillTriEvent", [this](const engine::EventArgs& e) { OnAniSkillTriEvent(e); });
  RegisterHandler("OnAniSkillEffectEvent", [this](const engine::EventArgs& e) { OnAniSkillEffectEvent(e); });
  RegisterHandler("OnAniSkillMoveEvent", [this](const engine::EventArgs& e) { OnAniSkillMoveEvent(e); });
  RegisterHandler("OnAniSkillOverEvent", [this](const engine::EventArgs& e) { OnAniSkillOverEvent(e); });
}

void Combat_ActionRole_SkillComponet::SetUpEffects() {
  engine::Transform* root = transform();
  engine::Transform* folders = nullptr;
  for (engine::Transform* child : root->children())
    if (child->gameObject()->name() == "Effect_Skill") {
      folders = child;
      break;
    }
  if (!folders) return;
  const std::vector<engine::Transform*> folderList = folders->children();
  selfEffects.assign(folderList.size(), {});
  std::vector<std::vector<engine::GameObject*>> lifted(folderList.size());
  for (size_t i = 0; i < folderList.size(); ++i) {
    const std::vector<engine::Transform*> effects = folderList[i]->children();
    for (engine::Transform* effect : effects) {
      effect->SetParent(root, true);
      lifted[i].push_back(effect->gameObject());
    }
    for (engine::GameObject* effect : lifted[i])
      selfEffects[i].push_back(Effect_Controller::CreateSelfEffectData(root, effect));
  }
  engine::Object::Destroy(folders->gameObject());
  const std::vector<int>& own =
      IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(role->PlayerIndex)).skillIndex;
  for (size_t i = 0; i < lifted.size(); ++i)
    if (std::find(own.begin(), own.end(), static_cast<int>(i)) == own.end())
      for (engine::GameObject* effect : lifted[i]) engine::Object::Destroy(effect);
}

int Combat_ActionRole_SkillComponet::GlobalSkill(int slot) const {
  const std::vector<int>& own =
      IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(role->PlayerIndex)).skillIndex;
  if (slot < 0 || static_cast<size_t>(slot) >= own.size()) return -1;
  return own[static_cast<size_t>(slot)];
}

void Combat_ActionRole_SkillComponet::UseSkill(int slot) {
  IOGamingController::Instance()->UseSkill(role->PlayerIndex, slot);
  if (animator) animator->Play("Skill" + std::to_string(GlobalSkill(slot)));
  currentUsingSelfSkillIndex = slot;
}

float Combat_ActionRole_SkillComponet::SkillReach(int slot) const {
  const int skill = GlobalSkill(slot);
  if (skill < 0 || !animator || !animator->controller()) return 0;
  return reaches_.Of(*animator->controller().get(), "Skill" + std::to_string(skill), "OnAniSkillTriEvent",
                     OFFSET_AttackDistance);
}

void Combat_ActionRole_SkillComponet::OnAniSkillTriEvent(const engine::EventArgs& event) {
  if (!role || role->state != CombatRoleState::Skill) return;
  const StrikeString strike = StrikeString::OfEvent(event.stringParameter, OFFSET_AttackDistance, OFFSET_AttackAngle,
                                                    animator.get(), *gameObject());
  if (!strike.strikes) return;
  if (Combat_Controller* world = Combat_Controller::Instance())
    world->DoColCheck(role.get(), strike.type, strike.distance, strike.angle, false, strike.isHit,
                      currentUsingSelfSkillIndex);
}

void Combat_ActionRole_SkillComponet::OnAniSkillEffectEvent(const engine::EventArgs& event) {
  const int skill = GlobalSkill(currentUsingSelfSkillIndex);
  const int index = event.intParameter;
  if (skill < 0 || static_cast<size_t>(skill) >= selfEffects.size() || index < 0 ||
      static_cast<size_t>(index) >= selfEffects[static_cast<size_t>(skill)].size()) {
    engine::Log::Warning(engine::Str("OnAniSkillEffectEvent on ", gameObject()->name(), " names effect ", index,
                                     " of skill ", skill, ", which the fighter's Effect_Skill folders do not hold"));
    return;
  }
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(selfEffects[static_cast<size_t>(skill)][static_cast<size_t>(index)], event.floatParameter,
                            event.stringParameter == "Follow");
}

void Combat_ActionRole_SkillComponet::OnAniSkillMoveEvent(const engine::EventArgs& event) {
  if (role) role->SkillMove(event.intParameter, event.floatParameter);
}

void Combat_ActionRole_SkillComponet::OnAniSkillOverEvent(const engine::EventArgs&) {
  if (animator) animator->CrossFade("idle", 0.1f);
}

}  // namespace game
