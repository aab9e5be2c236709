#include "game/combat/core/CombatFlyText.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/match/MatchScreen.h"

namespace game {

void CombatFlyText::Hurt(const engine::Transform* at, int hurtvalue) {
  const auto& fly = MatchScreen::Current().flyText;
  if (!fly) return;
  fly("-" + std::to_string(hurtvalue), at->position() + engine::Vector3(0, kRise, 0));
}

}  // namespace game
