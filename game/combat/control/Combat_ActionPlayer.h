#pragma once
// The human's controls on the human's fighter: the HUD's stick, attack and skill buttons
// arrive as match events and become the fighter's actions. The stick is read relative to the
// camera's yaw, so "up" walks away from the camera.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"

namespace game {

class Combat_ActionRole;

class Combat_ActionPlayer : public engine::Component {
 public:
  engine::ObjectRef<Combat_ActionRole> role;

  // Listens to the match events from its first frame until it is destroyed.
  void Start() override;

  // dir: x the stick's vertical, y its horizontal.
  void OnPlayerJoyMove(engine::Vector2 dir);
  void OnPlayerAttackClick();
  void OnPlayerSkillClick(int index);

 private:
  engine::EventHandle onJoy_, onAttack_, onSkill_;
};

}  // namespace game
