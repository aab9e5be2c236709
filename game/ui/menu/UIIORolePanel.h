#pragma once
// The role panel ("IORolePanel" under "Canvas"): browse the roles (the menu's model follows),
// buy a role with coins, make an owned role the current one. A role won by the check-in or the
// gift wheel leads there: its button opens that panel over this one.
#include "game/ui/menu/UIIORoleBoard.h"

namespace game {

class UIIORolePanel : public UIIORoleBoard {
 public:
  static UIIORolePanel* Instance();

  engine::ObjectRef<engine::Button> btnCoinBuy;
  engine::ObjectRef<engine::Button> btnOtherBuy;  // roles won by the check-in or the gift wheel
  engine::ObjectRef<engine::Button> btnChoose;
  engine::ObjectRef<engine::Button> btnChoosed;
  engine::ObjectRef<engine::Button> btnLeftArrow;
  engine::ObjectRef<engine::Button> btnRightArrow;
  engine::ObjectRef<engine::Image> imgByGiftBuy;
  engine::ObjectRef<engine::Image> imgByDayCheckBuy;
  engine::ObjectRef<engine::Image> imgLock;

  void onBtnLeftArrowClick();
  void onBtnRightArrowClick();
  void onBtnChooseClick();
  void onBtnCoinBuyClick();
  // Opens the check-in or the gift wheel, whichever gives the role on show.
  void onBtnOtherBuyClick();
  // After a reward taken over the panel: its coins and the role's buttons, when it is shown.
  static void RefreshIfShown();

  void Awake() override;

 protected:
  void RefreshButtons() override;

 private:
  void Show(int role);
};

}  // namespace game
