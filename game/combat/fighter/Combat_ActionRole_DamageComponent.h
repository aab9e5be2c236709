#pragma once
// A fighter's hurt reactions: light hits play "Hurt", heavy hits "Hit" and the fall "Dead",
// each by trigger and direct play; the clip's end raises "HurtOver".
#include "engine/anim/Animator.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/core/Combat_BaseRole_DamageComponent.h"

namespace game {

class Combat_ActionRole;

class Combat_ActionRole_DamageComponent : public Combat_BaseRole_DamageComponent {
 public:
  engine::ObjectRef<Combat_ActionRole> role;
  engine::ObjectRef<engine::Animator> animator;

  void Init() override;
  void WhenHurt() override;
  void WhenHit() override;
  void WhenDead() override;
  void OnAniHurtOverEvent(const engine::EventArgs& event);
};

}  // namespace game
