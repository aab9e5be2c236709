#include "game/ui/menu/UIIORoleBoard.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/IOManagerData.h"
#include "game/platform/Sound.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIONoCoinPanel.h"
#include "game/ui/menu/UIIOStartPanel.h"

namespace game {

ARENA_COMPONENT(UIIORoleBoard) {
  type.Field("txtRoleName", &UIIORoleBoard::txtRoleName);
  type.Field("imgRoleStar", &UIIORoleBoard::imgRoleStar);
  type.Field("txtCoin", &UIIORoleBoard::txtCoin);
  type.Field("btnBack", &UIIORoleBoard::btnBack);
  type.Field("txtPropertyAttack", &UIIORoleBoard::txtPropertyAttack);
  type.Field("txtPropertyDefense", &UIIORoleBoard::txtPropertyDefense);
  type.Field("txtPropertyLife", &UIIORoleBoard::txtPropertyLife);
  type.Field("imgSkill1BG", &UIIORoleBoard::imgSkill1BG);
  type.Field("imgSkill2BG", &UIIORoleBoard::imgSkill2BG);
  type.Field("imgSkill1", &UIIORoleBoard::imgSkill1);
  type.Field("imgSkill2", &UIIORoleBoard::imgSkill2);
  type.Field("txtSkillNeedLevel1", &UIIORoleBoard::txtSkillNeedLevel1);
  type.Field("txtSkillNeedLevel2", &UIIORoleBoard::txtSkillNeedLevel2);
  type.Field("txtCoinBuy", &UIIORoleBoard::txtCoinBuy);
}

void UIIORoleBoard::OnEnable() {
  UpdateCoinBar();
  currentChooseIndex = IOManagerData::CurrentData().CurrentRoleIndex();
  RefreshRoleView();
}

void UIIORoleBoard::UpdateCoinBar() { IOUICommand::UpdateCoinBar(txtCoin.get()); }

void UIIORoleBoard::RefreshRoleView() {
  IOUICommand::UpdateRoleBar(txtRoleName.get(), imgRoleStar, currentChooseIndex);
  IOUICommand::UpdateRolePropertyBoard(currentChooseIndex, txtPropertyAttack.get(), txtPropertyDefense.get(),
                                       txtPropertyLife.get());
  RefreshButtons();
  IOUICommand::UpdateRoleSkillBoard(currentChooseIndex, imgSkill1.get(), imgSkill2.get(), txtSkillNeedLevel1.get(),
                                    txtSkillNeedLevel2.get(), imgSkill1BG.get(), imgSkill2BG.get());
}

void UIIORoleBoard::onBtnBackClick() {
  IOToolSound::PlayEffect("IOClick");
  UIIOStartPanel* start = UIIOStartPanel::Instance();
  menu::ClosePanel(this, btnBack, start ? start->gameObject() : nullptr);
}

bool UIIORoleBoard::OfferCoinsIfShort(int price) {
  if (IOManagerData::CurrentData().Coin() >= price) return false;
  menu::OpenPanel(UIIONoCoinPanel::Instance());
  return true;
}

}  // namespace game
