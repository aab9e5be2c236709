#pragma once
// A fighter in the arena: the human (player 0) or a bot. Its components, added at creation,
// walk and jump it, play its combo and skills and its reactions; a controller (human or bot)
// calls the actions below, which obey the gates of the fighter's state. What happens during
// a strike is driven by its animation clips' events. Life, damage, kills, cool-downs and
// revival belong to the match controller, which the fighter asks and reports to.
#include "engine/anim/Animator.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Combat_ActionRole_MovementComponet;
class Combat_ActionRole_AttackComponet;
class Combat_ActionRole_DamageComponent;
class Combat_ActionRole_SkillComponet;

class Combat_ActionRole : public Combat_BaseRole {
 public:
  engine::ObjectRef<Combat_ActionRole_MovementComponet> movementComponet;
  engine::ObjectRef<Combat_ActionRole_AttackComponet> attackComponet;
  engine::ObjectRef<Combat_ActionRole_DamageComponent> damageComponent;
  engine::ObjectRef<Combat_ActionRole_SkillComponet> skillComponent;
  SelfEffectData addHPEffectData;
  SelfEffectData bornEffectData;
  // The end-of-round pose has been taken.
  bool isGameOver = false;

  // Called by the spawner right after the fighter is placed in the scene: the born effect,
  // the four components and the controller (human for the player, else a bot).
  void Init(int playerindex, bool isPlayer) override;

  // While the round player is down or waiting to revive; every action and hit is refused then.
  bool IsDead() const override;
  void HurtByPlayer(Combat_BaseRole* targetRole, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* targetNPC, bool isHit) override;
  void HurtByItem(Combat_Item* target, Combat_ForcePushType type, int force, bool isHit) override;
  void TriByItem(Combat_Item* target) override;

  // Actions.
  void Move(engine::Vector3 dir);
  void StopMove();
  void Attack();
  void Jump();
  // True when the skill of the fighter's slot started.
  bool UseSkill(int selfSkillIndex);
  void LookToDir(engine::Vector3 dir);
  // Lunges, from animation events.
  void AttackMove(int force);
  void SkillMove(int forwardforce, float upforce);

  // The end-of-round pose, once, when the round is over and the fighter stands.
  void Update() override;

  engine::Animator* animator() const { return GetComponent<engine::Animator>(); }

  // Development aid for whole rounds without a person: player 0 gets the bot brain instead
  // of the touch controls. Off unless a launcher turns it on.
  static void SetBotDrivesHuman(bool on);
  static bool BotDrivesHuman();

  static constexpr float kBornEffectTime = 0.6f;
  static constexpr float kBornEffectLife = 0.7f;
  static constexpr float kAddHPEffectTime = 0.6f;

 private:
  void ActionRoleDead(Combat_BaseOBJ* source);
  bool IsGaming() const;
};

}  // namespace game
