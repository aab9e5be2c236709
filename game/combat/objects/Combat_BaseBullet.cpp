#include "game/combat/objects/Combat_BaseBullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace game {

ARENA_COMPONENT(Combat_BaseBullet) {
  type.Base<Combat_BaseOBJ>();
  type.Field("Speed", &Combat_BaseBullet::Speed);
  type.Field("distance", &Combat_BaseBullet::distance);
  type.Field("skillIndex", &Combat_BaseBullet::skillIndex);
}

void Combat_BaseBullet::Init(BulletBelongType, Combat_BaseOBJ* selfobj, bool ishit, int skillindex) {
  selfOBJ.Reset(selfobj);
  PassSelf.clear();
  if (selfobj) {
    PassSelf.emplace_back(selfobj->gameObject());
    for (engine::Transform* child : selfobj->transform()->children()) PassSelf.emplace_back(child->gameObject());
  }
  skillIndex = skillindex;
  isHit = ishit;
}

bool Combat_BaseBullet::Passes(const engine::GameObject* go) const {
  for (const auto& ref : PassSelf)
    if (ref.get() == go) return true;
  return false;
}

void Combat_BaseBullet::OnTriggerEnter(engine::Collider* other) {
  if (isCol || !other || Passes(other->gameObject())) return;
  WhenBulletTriggerObject(other);
}

}  // namespace game
