#include "game/combat/objects/Combat_BulletController.h"

#include <string>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_BaseBullet.h"

namespace game {

Combat_BaseBullet* Combat_BulletController::Shot(const SelfEffectData& fireEffect, int bulletTypeIndex,
                                                 engine::Vector3 pos, engine::Vector3 ang, BulletBelongType belongtype,
                                                 Combat_BaseOBJ* obj, bool ishit, int skillindex) {
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(fireEffect, kFireEffectTime, false);
  const std::string path = "Prefab/Bullet/" + std::to_string(bulletTypeIndex);
  const std::shared_ptr<engine::Template> tpl = engine::Resources::Load<engine::Template>(path);
  if (!tpl) return nullptr;
  engine::GameObject* go = engine::Object::Instantiate(*tpl, pos, engine::Quaternion::Euler(ang));
  auto* bullet = go->GetComponent<Combat_BaseBullet>();
  if (!bullet) {
    engine::Log::Warning("The bullet template " + path + " has no bullet on its root; nothing is fired");
    engine::Object::Destroy(go);
    return nullptr;
  }
  bullet->Init(belongtype, obj, ishit, skillindex);
  return bullet;
}

}  // namespace game
