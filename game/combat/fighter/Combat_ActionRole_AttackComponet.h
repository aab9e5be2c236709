#pragma once
// A fighter's three-step combo. A press starts step 1 from standing or walking; the next step
// needs a press inside the window of the step playing (0.5 to 0.9 of its clip); a press
// outside it is lost. The clips' events strike, show the slashes, lunge and end the step.
#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/EventArgs.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/effects/SelfEffectData.h"
#include "game/combat/fighter/StrikeString.h"

namespace game {

class Combat_ActionRole;

class Combat_ActionRole_AttackComponet : public engine::Component {
 public:
  engine::ObjectRef<Combat_ActionRole> role;
  engine::ObjectRef<engine::Animator> animator;
  int ComboCount = 0;  // 0: no combo; else the step 1 to 3 being played
  float ComboNextTime = 0.5f;
  float ComboNextMaxTime = 0.9f;
  float OFFSET_AttackDistance = 2;
  float OFFSET_AttackAngle = 5;
  std::array<SelfEffectData, 3> selfEffects;  // "NormalSlash0" to "NormalSlash2"

  void Awake() override;
  void Attack();
  // The combo ends or is broken off.
  void Break();
  // How far the strike of the step a press would play next reaches (after the third step, the
  // first of the next combo); 0 when its clip strikes nothing.
  float NextStrikeReach() const;

  void OnAniAttackTriEvent(const engine::EventArgs& event);
  void OnAniAttackEffectEvent(const engine::EventArgs& event);
  void OnAniAttackMoveEvent(const engine::EventArgs& event);
  void OnAniAttackOverEvent(const engine::EventArgs& event);

 private:
  void TurnToNearestEnemy();
  mutable StrikeReaches reaches_;
};

}  // namespace game
