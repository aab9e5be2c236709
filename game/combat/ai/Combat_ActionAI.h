#pragma once
// A bot's brain. It keeps picking a behaviour for a random while (stand, walk to a point,
// walk there and swing, chase and attack a fighter, chase and attack an NPC or item) and a
// target for it; its level indexes the aggressiveness of the AI settings. It acts only
// through the fighter's public actions, so it obeys the same gates as the human.
//
// It swings only where its strike lands: it closes in on its target (or point) until the
// combo step it would play next reaches it, and uses a ready skill as soon as the skill's
// strike would reach its target, each with its level's chance on every step.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "game/combat/core/CombatTypes.h"
#include "game/combat/core/Combat_BaseOBJ.h"
#include "game/combat/core/Combat_BaseRole.h"

namespace game {

class Combat_ActionRole;
struct IODataRoundPlayer;

class Combat_ActionAI : public engine::Component {
 public:
  engine::ObjectRef<Combat_ActionRole> role;
  const IODataRoundPlayer* roundPlayer = nullptr;  // fetched when its skills are first looked at
  float rayOffY = 1;                               // height of the obstacle ray above the feet
  float rayLenDis = 1;                             // its length
  float currentTargetDistance = 0;
  Combat_AIBehaviorType currentAIBehavior = Combat_AIBehaviorType::None;
  float currentBehaviorTime = 0;
  float currentBehaviorTimer = 0;
  int AILevel = 0;
  engine::ObjectRef<Combat_BaseRole> currentTargetRole;
  engine::ObjectRef<Combat_BaseOBJ> currentTargetItem;
  engine::Vector3 currentTargetPos;  // zero: no target point

  // Finds its fighter and puts up the fighter's floating life bar.
  void Awake() override;
  void FixedUpdate() override;

  void ChooseNewBehavior();
  void ChooseTarget();
  void MoveToTarget(engine::Vector3 tarpos);
  // One step of engaging `at`: a ready skill that reaches (when `skills`), else a swing once
  // the next combo step reaches, else closing in.
  void DoAttack(engine::Vector3 at, bool skills);

 private:
  void StepBehavior();
  // The first slot whose skill is ready and reaches farther than `distance`; -1 for none.
  int ReadySkillReaching(float distance);
  // Flat and full distance from the fighter to `to`, against the engagement distance.
  bool IsFar(engine::Vector3 to) const;
  // The object still stands in the arena (not destroyed, nor about to be).
  static bool Present(const Combat_BaseOBJ* obj);
  float Chance() const;
};

}  // namespace game
