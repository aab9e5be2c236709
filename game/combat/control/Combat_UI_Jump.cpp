#include "game/combat/control/Combat_UI_Jump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Input.h"
#include "game/combat/control/Combat_ActionPlayer.h"
#include "game/combat/control/HumanInput.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_UI_Jump) {}

void Combat_UI_Jump::Awake() {
  button_.Reset(GetComponent<engine::Button>());
  if (button_) listener_ = button_->onClick.AddListener([this] { onButtonClick(); });
}

void Combat_UI_Jump::OnDestroy() {
  if (button_) button_->onClick.RemoveListener(listener_);
}

void Combat_UI_Jump::Update() {
  // As a finger on the button: only while it is shown and can be pressed.
  if (button_ && button_->IsOperable() && engine::Input::GetButtonDown("Jump")) button_->Click();
}

void Combat_UI_Jump::onButtonClick() {
  if (!HumanInput::Accepted()) return;
  Combat_Controller* world = Combat_Controller::Instance();
  if (!world || !world->playerController) return;
  Combat_ActionPlayer* self = world->playerController->SelfPlayer.get();
  if (self && self->role) self->role->Jump();
}

}  // namespace game
