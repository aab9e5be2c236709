#pragma once
// The vibration switch on the menu: its picture is white while vibration is on ("isOpenVib"
// 1), grey otherwise. A switch that finds the key never written turns vibration on; one that
// cannot read the storage writes nothing.
#include "engine/core/Component.h"

namespace game {

class UIbtnVib : public engine::Component {
 public:
  UIbtnVib();
  void Awake() override { ShowState(); }
  void OnClick();

 private:
  void ShowState();
};

}  // namespace game
