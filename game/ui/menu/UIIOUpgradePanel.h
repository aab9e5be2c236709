#pragma once
// The upgrade panel ("IOUpgradePanel" under "Canvas"): raises the current role one level for
// coins, up to the highest level, where the max-level mark replaces the button.
#include "game/ui/menu/UIIORoleBoard.h"

namespace game {

class UIIOUpgradePanel : public UIIORoleBoard {
 public:
  static UIIOUpgradePanel* Instance();

  engine::ObjectRef<engine::Button> btnUpgrade;
  engine::ObjectRef<engine::Button> btnMaxLevel;

  void onBtnUpgradeClick();

  void Awake() override;

 protected:
  void RefreshButtons() override;

 private:
  // The level of the role on show, and whether it is the highest.
  int Level() const;
  bool AtMaxLevel() const;
};

}  // namespace game
