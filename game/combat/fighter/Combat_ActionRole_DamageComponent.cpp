#include "game/combat/fighter/Combat_ActionRole_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/fighter/Combat_ActionRole.h"

namespace game {

ARENA_COMPONENT(Combat_ActionRole_DamageComponent) { type.Base<Combat_BaseRole_DamageComponent>(); }

void Combat_ActionRole_DamageComponent::Init() {
  Combat_BaseRole_DamageComponent::Init();
  animator.Reset(GetComponent<engine::Animator>());
  role.Reset(GetComponent<Combat_ActionRole>());
  RegisterHandler("OnAniHurtOverEvent", [this](const engine::EventArgs& e) { OnAniHurtOverEvent(e); });
}

namespace {
void React(engine::Animator* animator, const char* name) {
  if (!animator) return;
  animator->SetTrigger(name);
  animator->Play(name);
}
}  // namespace

void Combat_ActionRole_DamageComponent::WhenHurt() { React(animator.get(), "Hurt"); }
void Combat_ActionRole_DamageComponent::WhenHit() { React(animator.get(), "Hit"); }
void Combat_ActionRole_DamageComponent::WhenDead() { React(animator.get(), "Dead"); }

void Combat_ActionRole_DamageComponent::OnAniHurtOverEvent(const engine::EventArgs&) {
  if (animator) animator->SetTrigger("HurtOver");
}

}  // namespace game
