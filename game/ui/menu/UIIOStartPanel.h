#pragma once
// The start panel of the main menu ("IOStartPanel" under "Canvas"): the three mode buttons,
// the role and upgrade buttons, the division badge, the check-in and gift buttons and the
// coin counter. Showing it brings the current role's model back and, once a round has been
// played, opens the check-in until the day's reward is taken.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIIOStartPanel : public engine::Component {
 public:
  static UIIOStartPanel* Instance();

  engine::ObjectRef<engine::Button> btnMode3;
  engine::ObjectRef<engine::Button> btnMode2;
  engine::ObjectRef<engine::Button> btnMode1;
  engine::ObjectRef<engine::Button> btnRole;
  engine::ObjectRef<engine::Button> btnUpgrade;
  engine::ObjectRef<engine::Text> txtRoleName;
  std::vector<engine::ObjectRef<engine::Image>> imgRoleStar;
  engine::ObjectRef<engine::Button> btnDiv;
  engine::ObjectRef<engine::Image> imgDiv;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  engine::ObjectRef<engine::Button> btnDayCheck;
  engine::ObjectRef<engine::Button> btnGift;
  engine::ObjectRef<engine::Text> txtCoin;

  void onBtnMode1Click() { ChooseMode(0, btnMode1); }
  void onBtnMode2Click() { ChooseMode(1, btnMode2); }
  void onBtnMode3Click() { ChooseMode(2, btnMode3); }
  void onBtnRoleClick();
  void onBtnUpgradeClick();
  void onBtnDivClick();
  void onBtnDayCheckClick();
  void onBtnGiftClick();
  // The red dot on the check-in button ("imgDot") while a reward is there to take.
  void ShowRewardDots();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  // Starts the round record of `mode`, then the mode panel replaces this one.
  void ChooseMode(int mode, engine::Button* pressed);
  // Each mode button carries its mode's name, rules and emblem ("txtName", "txtDesc",
  // "imgIcon" below it); a button whose mode the settings lack is hidden.
  void LabelModeButtons();
};

}  // namespace game
