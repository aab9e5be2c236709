#include "game/combat/objects/Combat_Bullet_War.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/effects/DestroySelfByTime.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_Bullet_War) {
  type.Base<Combat_BaseBullet>();
  type.Field("BoomEffectPrefab", &Combat_Bullet_War::BoomEffectPrefab);
}

void Combat_Bullet_War::Init(BulletBelongType belongtype, Combat_BaseOBJ* selfobj, bool ishit, int skillindex) {
  Combat_BaseBullet::Init(belongtype, selfobj, ishit, skillindex);
  gameObject()->AddComponent<DestroySelfByTime>()->Set(kLifeTime);
}

void Combat_Bullet_War::Update() {
  if (isCol) return;
  engine::Transform* t = transform();
  t->SetPosition(t->position() + t->forward() * Speed * engine::Time::deltaTime());
}

void Combat_Bullet_War::WhenBulletTriggerObject(engine::Collider*) {
  engine::Transform* t = transform();
  if (BoomEffectPrefab)
    Effect_Controller::CreateEffect(*BoomEffectPrefab.get(), t->position(), t->eulerAngles(), kBoomEffectTime);
  isCol = true;
  engine::Object::Destroy(gameObject());
  if (Combat_Controller* world = Combat_Controller::Instance())
    world->DoColCheck(this, Combat_ColCheckType::Circle, distance, 0, false, false, -1);
}

}  // namespace game
