#include "game/combat/effects/DestroySelfByTime.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

ARENA_COMPONENT(DestroySelfByTime) { type.Field("timer", &DestroySelfByTime::timer); }

void DestroySelfByTime::Update() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
  } else {
    timer = 1;
    engine::Object::Destroy(gameObject());
  }
}

}  // namespace game
