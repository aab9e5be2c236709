#pragma once
// The shell of soldiers, vehicles and towers: it flies straight ahead at its speed, bursts on
// the first thing it touches (the burst effect, then a circle of its blast radius around the
// impact that strikes for the shooter) and is gone 5 s after firing if it touches nothing.
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "game/combat/objects/Combat_BaseBullet.h"

namespace game {

class Combat_Bullet_War : public Combat_BaseBullet {
 public:
  engine::AssetRef<engine::Template> BoomEffectPrefab;

  void Init(BulletBelongType belongtype, Combat_BaseOBJ* selfobj, bool ishit, int skillindex) override;
  void WhenBulletTriggerObject(engine::Collider* other) override;
  // The flight, once per frame until it bursts.
  void Update() override;

  static constexpr float kLifeTime = 5;
  static constexpr float kBoomEffectTime = 0.8f;
};

}  // namespace game
