#pragma once
// A soldier's attack: it sets the animator's "Attack", and the clip's events strike (a circle
// or sector named by the event, every target hit lightly), show the slash, fire a bullet,
// lunge and end the attack.
#include "engine/anim/Animator.h"
#include "engine/core/EventArgs.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_NPC_BaseMobaSoldier;

class Combat_BaseMobaSoldier_AttackComponet : public engine::Component {
 public:
  engine::ObjectRef<Combat_NPC_BaseMobaSoldier> baseNpc;
  engine::ObjectRef<engine::Animator> animator;
  SelfEffectData slashEffect;      // melee: the child "Effect_Slash"
  SelfEffectData beginShotEffect;  // shooter: its muzzle flash

  // Initialises when attached.
  void Awake() override;
  void Init();
  // Starts the attack animation while the soldier idles or walks.
  void Attack();

  void OnAniAttackTriEvent(const engine::EventArgs& e);
  void OnAniAttackEffectEvent();
  void OnAniShotEvent();
  void OnAniAttackOverEvent();
  void OnAniAttackMoveEvent(const engine::EventArgs& e);

  static constexpr float kSlashTime = 1;
};

}  // namespace game
