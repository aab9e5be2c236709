#pragma once
// The HUD's stick: once per frame it sends its deflection as the human's move, (vertical,
// horizontal), while the round is on and the human is standing.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Joystick.h"
#include "game/ui/match/UIIOGamePanel.h"

namespace game {

class UIIOJoy : public engine::Component {
 public:
  engine::ObjectRef<engine::Joystick> joy;
  engine::ObjectRef<game::UIIOGamePanel> UIIOGamePanel;

  void Awake() override;
  void Update() override;
};

}  // namespace game
