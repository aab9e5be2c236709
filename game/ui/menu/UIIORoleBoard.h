#pragma once
// What the role panel and the upgrade panel both show of one role: its name and level stars,
// attack, defence and life at its level, its skills (greyed until its level unlocks them),
// the player's coins and a price.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIIORoleBoard : public engine::Component {
 public:
  engine::ObjectRef<engine::Text> txtRoleName;
  std::vector<engine::ObjectRef<engine::Image>> imgRoleStar;
  engine::ObjectRef<engine::Text> txtCoin;
  engine::ObjectRef<engine::Button> btnBack;
  engine::ObjectRef<engine::Text> txtPropertyAttack;
  engine::ObjectRef<engine::Text> txtPropertyDefense;
  engine::ObjectRef<engine::Text> txtPropertyLife;
  engine::ObjectRef<engine::Image> imgSkill1BG;
  engine::ObjectRef<engine::Image> imgSkill2BG;
  engine::ObjectRef<engine::Image> imgSkill1;
  engine::ObjectRef<engine::Image> imgSkill2;
  engine::ObjectRef<engine::Text> txtSkillNeedLevel1;
  engine::ObjectRef<engine::Text> txtSkillNeedLevel2;
  engine::ObjectRef<engine::Text> txtCoinBuy;  // the price on the buy or upgrade button

  // The role on show.
  int CurrentChooseIndex() const { return currentChooseIndex; }

  void UpdateCoinBar();
  // Name and stars, properties, buttons and skills of the role on show.
  void RefreshRoleView();

  void onBtnBackClick();

  // Each showing starts from the current role.
  void OnEnable() override;

 protected:
  virtual void RefreshButtons() = 0;
  // Opens the coin offer over this panel when `price` is more than the player has; true then.
  bool OfferCoinsIfShort(int price);

  int currentChooseIndex = 0;
};

}  // namespace game
