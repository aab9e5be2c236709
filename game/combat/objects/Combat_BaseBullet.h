#pragma once
// A bullet: a combat object of kind Bullet that strikes for its shooter. It is in no registry
// list and cannot be hit; its team and its blast's reach are the shooter's. It flies through
// the shooter's object and the shooter's direct children; any other collider that enters its
// trigger sets it off.
//
// Template: the root carries the bullet, a trigger collider and a kinematic Rigidbody (so that
// static walls and floors report their contacts too).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Combat_BaseBullet : public Combat_BaseOBJ, public engine::TriggerListener {
 public:
  engine::ObjectRef<Combat_BaseOBJ> selfOBJ;  // the shooter
  float Speed = 0;                            // units per second
  bool isCol = false;                         // it has exploded
  float distance = 3;                         // blast radius
  bool isHit = false;
  int skillIndex = -1;
  // What the bullet flies through: the shooter's object and its direct children.
  std::vector<engine::ObjectRef<engine::GameObject>> PassSelf;

  void HurtByPlayer(Combat_BaseRole*, bool, int) override {}
  void HurtByNPC(Combat_BaseNPC*, bool) override {}
  void HurtByItem(Combat_Item*, Combat_ForcePushType, int, bool) override {}
  void TriByItem(Combat_Item*) override {}
  bool IsDead() const override { return isCol; }
  int GetTeam() const override { return selfOBJ ? selfOBJ->GetTeam() : -1; }
  Combat_OBJType GetOBJType() const override { return Combat_OBJType::Bullet; }
  // Binds the bullet to its shooter.
  virtual void Init(BulletBelongType belongtype, Combat_BaseOBJ* selfobj, bool ishit, int skillindex);
  // The bullet touched `other`, which is not one of PassSelf.
  virtual void WhenBulletTriggerObject(engine::Collider* other) = 0;

  // A contact after the bullet has gone off (several in one physics step) changes nothing.
  void OnTriggerEnter(engine::Collider* other) override;
  bool Passes(const engine::GameObject* go) const;
};

}  // namespace game
