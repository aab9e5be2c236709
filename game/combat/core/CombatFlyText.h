#pragma once
// Damage numbers over the arena's other inhabitants (items, soldiers, vehicles, towers): the
// HUD's flying text, reached through the match screen that the HUD fills when it starts.
namespace engine {
class Transform;
}  // namespace engine

namespace game {

class CombatFlyText {
 public:
  CombatFlyText() = delete;
  // "-" and the value, half a unit above the object's position.
  static void Hurt(const engine::Transform* at, int hurtvalue);

  static constexpr float kRise = 0.5f;
};

}  // namespace game
