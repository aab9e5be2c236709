#include "game/combat/effects/UVscroll.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace game {

ARENA_COMPONENT(UVscroll) {
  type.Field("materialId", &UVscroll::materialId);
  type.Field("scrollSpeedX", &UVscroll::scrollSpeedX);
  type.Field("scrollSpeedY", &UVscroll::scrollSpeedY);
}

void UVscroll::Start() { rend.Reset(GetComponent<engine::MeshRenderer>()); }

void UVscroll::Update() {
  if (!rend) return;
  if (materialId != 0) {
    if (!warned_)
      engine::Log::Warning(engine::Str("UVscroll on ", gameObject()->name(),
                                       ": the mesh renderer has one material, not ", materialId + 1,
                                       "; nothing scrolls"));
    warned_ = true;
    return;
  }
  const float t = engine::Time::time();
  rend->textureOffset = {t * scrollSpeedX, t * scrollSpeedY};
}

}  // namespace game
