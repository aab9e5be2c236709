#pragma once
// A foot soldier: an NPC that walks the arena's lane, picks a fighter that comes near, chases
// it for a while and strikes it in melee or shoots it. Every hit knocks it back; it falls when
// its hit points run out and then stays where it fell, listed but out of every query. Its
// movement, damage, attack and brain are components it attaches to itself when created; its
// animation raises the strikes, shots and recoveries by name.
//
// The soldier keeps its own behaviour state (`state` below): the animation-state hook writes
// the combat object's, which no soldier rule reads.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/combat/core/Combat_BaseNPC.h"

namespace game {

class Combat_BaseMobaSoldier_DamageComponent;
class Combat_BaseMobaSoldier_MoveComponent;
class Combat_BaseMobaSoldier_AttackComponet;

class Combat_NPC_BaseMobaSoldier : public Combat_BaseNPC {
 public:
  // Idle, Moving, Attack, Hurt and Dead are used.
  CombatRoleState state = CombatRoleState::Idle;
  engine::ObjectRef<Combat_BaseMobaSoldier_DamageComponent> damageComponent;
  engine::ObjectRef<Combat_BaseMobaSoldier_MoveComponent> movementComponet;
  engine::ObjectRef<Combat_BaseMobaSoldier_AttackComponet> attackComponent;
  float attackDistance = 0;             // stops and strikes within it
  float findDistance = 0;               // notices fighters within it
  float attackWaitTime = 0;             // least seconds between two attacks
  std::vector<float> followTargetTime;  // [min, max] seconds it chases one target
  float MoveSpeedPer = 1;               // times the fight's MoveSpeed
  bool isShooter = false;
  engine::ObjectRef<engine::Transform> bulletPos;  // the muzzle
  engine::ObjectRef<engine::GameObject> beginShotEffectObj;
  float attackWaitTimer = 0;

  // Attaches movement, damage, attack and brain, in that order.
  void Init() override;
  // The attack wait, on the frame clock.
  void Update() override;

  // Walks along `dir` while idle or walking.
  void Move(engine::Vector3 dir);
  void StopMove();
  // False while jumping, in a skill, hurt, dead or waiting; otherwise starts an attack.
  bool Attack();
  void AttackMove(int force);

  void HurtByPlayer(Combat_BaseRole* role, bool isHit, int skillIndex) override;
  void HurtByNPC(Combat_BaseNPC* npc, bool isHit) override;
  void HurtByItem(Combat_Item* item, Combat_ForcePushType type, int force, bool isHit) override;
  void TriByItem(Combat_Item* item) override;

 private:
  // After an accepted hit: hurt, or fallen, and pushed away from the attacker.
  void HurtReaction(const engine::Transform* attacker, bool dead, bool isHit);
};

}  // namespace game
