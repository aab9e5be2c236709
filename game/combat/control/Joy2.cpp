#include "game/combat/control/Joy2.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/VirtualInput.h"

namespace game {

ARENA_COMPONENT(Joy2) {
  type.Field("horizontalAxisName", &Joy2::horizontalAxisName);
  type.Field("verticalAxisName", &Joy2::verticalAxisName);
  type.Field("joy", &Joy2::joy);
}

namespace {
float AtLeast(float v, float least) {
  if (v != 0 && std::fabs(v) < least) return v < 0 ? -least : least;
  return v;
}
float Smooth(float current, float target) {
  if (target == 0) return 0;
  return engine::Mathf::Lerp(current, target, Joy2::kSmoothing);
}
}  // namespace

void Joy2::Awake() {
  for (const std::string& name : {horizontalAxisName, verticalAxisName}) {
    if (engine::CrossPlatformInputManager::AxisExists(name))
      engine::CrossPlatformInputManager::UnRegisterVirtualAxis(name);
    engine::CrossPlatformInputManager::RegisterVirtualAxis(name);
  }
}

void Joy2::Update() {
  if (!joy) return;
  const float h = joy->Horizontal(), v = joy->Vertical();
  if (horizontalAxisName == "Horizontal") {
    engine::CrossPlatformInputManager::SetAxis(horizontalAxisName, AtLeast(h, kLeast));
    engine::CrossPlatformInputManager::SetAxis(verticalAxisName, AtLeast(v, kLeast));
  } else {
    curver = Smooth(curver, v);
    curhor = Smooth(curhor, h);
    engine::CrossPlatformInputManager::SetAxis(horizontalAxisName, curhor * kGain);
    engine::CrossPlatformInputManager::SetAxis(verticalAxisName, curver * kGain);
  }
}

}  // namespace game
