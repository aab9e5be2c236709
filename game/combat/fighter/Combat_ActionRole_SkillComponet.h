#pragma once
// A fighter's skills. Each skill slot names a global skill number, whose state ("Skill" and
// the number) plays and whose effects live in the fighter's folder "Effect_Skill/<number>";
// at creation the effects of the fighter's own skills are lifted out of the folders and the
// rest are dropped.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EventArgs.h"
#include "engine/core/ObjectRef.h"
#include "game/combat/effects/SelfEffectData.h"
#include "game/combat/fighter/StrikeString.h"

namespace game {

class Combat_ActionRole;

class Combat_ActionRole_SkillComponet : public engine::Component {
 public:
  engine::ObjectRef<Combat_ActionRole> role;
  engine::ObjectRef<engine::Animator> animator;
  int currentUsingSelfSkillIndex = -1;                   // the fighter's slot of the skill playing now
  std::vector<std::vector<SelfEffectData>> selfEffects;  // by global skill number
  float OFFSET_AttackDistance = 2;
  float OFFSET_AttackAngle = 5;

  void Awake() override;
  // Starts the skill of `slot`: the cool-down, its state, and the slot is the one playing.
  void UseSkill(int slot);
  // How far the farthest strike of the skill of `slot` reaches; 0 for a slot the fighter does
  // not have or a skill that strikes nothing.
  float SkillReach(int slot) const;

  void OnAniSkillTriEvent(const engine::EventArgs& event);
  void OnAniSkillEffectEvent(const engine::EventArgs& event);
  void OnAniSkillMoveEvent(const engine::EventArgs& event);
  void OnAniSkillOverEvent(const engine::EventArgs& event);

 private:
  void SetUpEffects();
  // The global skill number of a slot of the fighter; -1 when the slot is not one of its own.
  int GlobalSkill(int slot) const;
  mutable StrikeReaches reaches_;
};

}  // namespace game
