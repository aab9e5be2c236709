#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_ActionRole_AttackComponet) {
  type.Field("ComboNextTime", &Combat_ActionRole_AttackComponet::ComboNextTime);
  type.Field("ComboNextMaxTime", &Combat_ActionRole_AttackComponet::ComboNextMaxTime);
}

void Combat_ActionRole_AttackComponet::Awake() {
  role.Reset(GetComponent<Combat_ActionRole>());
  animator.Reset(GetComponent<engine::Animator>());
  for (int i = 0; i < 3; ++i)
    selfEffects[static_cast<size_t>(i)] =
        Effect_Controller::CreateSelfEffectData(transform(), "NormalSlash" + std::to_string(i));
  RegisterHandler("OnAniAttackTriEvent", [this](const engine::EventArgs& e) { OnAniAttackTriEvent(e); });
  RegisterHandler("OnAniAttackEffectEvent", [this](const engine::EventArgs& e) { OnAniAttackEffectEvent(e); });
  RegisterHandler("OnAniAttackMoveEvent", [this](const engine::EventArgs& e) { OnAniAttackMoveEvent(e); });
  RegisterHandler("OnAniAttackOverEvent", [this](const engine::EventArgs& e) { OnAniAttackOverEvent(e); });
}

void Combat_ActionRole_AttackComponet::Attack() {
  if (!role || !animator) return;
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  const bool inStep1 = info.IsName("ComboAttack1"), inStep2 = info.IsName("ComboAttack2");
  const float t = info.normalizedTime();
  const bool inWindow = ComboNextTime < t && t < ComboNextMaxTime;
  const CombatRoleState st = role->state;
  int step = 0;
  // Standing or walking, a press starts a combo: a count left over from a combo that never got
  // to its end (a hit or a skill in the frame it began) would otherwise refuse every press.
  if (st == CombatRoleState::Idle || st == CombatRoleState::Moving)
    step = 1;
  else if (inWindow && inStep1 && st == CombatRoleState::Attack && ComboCount == 1)
    step = 2;
  else if (inWindow && inStep2 && st == CombatRoleState::Attack && ComboCount == 2)
    step = 3;
  else
    return;  // no buffering: the press is lost
  TurnToNearestEnemy();
  ComboCount = step;
  animator->SetInteger("ComboCount", step);
  // The end of a step a hit cut short must not end this one as it starts.
  animator->ResetTrigger("AttackOver");
  animator->Play("ComboAttack" + std::to_string(step));
}

void Combat_ActionRole_AttackComponet::TurnToNearestEnemy() {
  Combat_Controller* world = Combat_Controller::Instance();
  if (!world) return;
  const float reach = Combat_Setting::Setting().AISetting.AttackDistance[1];
  Combat_BaseOBJ* enemy = world->GetNearestOBJ(role.get(), Combat_GetObjType::Role, false, false, reach);
  if (!enemy) return;
  const engine::Vector3 own = transform()->position(), at = enemy->transform()->position();
  role->LookToDir((engine::Vector3(at.x, own.y, at.z) - own).normalized());
}

float Combat_ActionRole_AttackComponet::NextStrikeReach() const {
  if (!animator || !animator->controller()) return 0;
  return reaches_.Of(*animator->controller().get(), "ComboAttack" + std::to_string(ComboCount % 3 + 1),
                     "OnAniAttackTriEvent", OFFSET_AttackDistance);
}

void Combat_ActionRole_AttackComponet::Break() {
  ComboCount = 0;
  if (animator) animator->SetInteger("ComboCount", 0);
}

void Combat_ActionRole_AttackComponet::OnAniAttackOverEvent(const engine::EventArgs&) {
  Break();
  if (animator) animator->SetTrigger("AttackOver");
}

void Combat_ActionRole_AttackComponet::OnAniAttackEffectEvent(const engine::EventArgs& event) {
  if (role && role->PlayerIndex == 0) CombatSound::PlayOneOf("Combat_Attack", 1, 4);
  const int slash = event.intParameter;
  if (slash < 0 || slash >= static_cast<int>(selfEffects.size())) {
    engine::Log::Warning(engine::Str("OnAniAttackEffectEvent on ", gameObject()->name(), " names slash ", slash,
                                     "; the fighter has NormalSlash0 to NormalSlash2"));
    return;
  }
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(selfEffects[static_cast<size_t>(slash)], event.floatParameter, false);
}

void Combat_ActionRole_AttackComponet::OnAniAttackMoveEvent(const engine::EventArgs& event) {
  if (role) role->AttackMove(event.intParameter);
}

void Combat_ActionRole_AttackComponet::OnAniAttackTriEvent(const engine::EventArgs& event) {
  if (!role || role->state != CombatRoleState::Attack) return;
  const StrikeString strike = StrikeString::OfEvent(event.stringParameter, OFFSET_AttackDistance, OFFSET_AttackAngle,
                                                    animator.get(), *gameObject());
  if (!strike.strikes) return;
  if (Combat_Controller* world = Combat_Controller::Instance())
    world->DoColCheck(role.get(), strike.type, strike.distance, strike.angle, false, strike.isHit, -1);
}

}  // namespace game
