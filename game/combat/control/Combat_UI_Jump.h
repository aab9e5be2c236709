#pragma once
// The jump button: a click makes the human's fighter jump, while the round is on and the
// human stands. At a desktop the jump key presses it too.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

namespace game {

class Combat_UI_Jump : public engine::Component {
 public:
  // Listens to the button on the same object from when it is created.
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void onButtonClick();

 private:
  engine::ObjectRef<engine::Button> button_;
  std::uint64_t listener_ = 0;
};

}  // namespace game
