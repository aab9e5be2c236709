#include "game/ui/menu/UIIORolePanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"

namespace game {

ARENA_COMPONENT(UIIORolePanel) {
  type.Base<UIIORoleBoard>();
  type.Field("btnCoinBuy", &UIIORolePanel::btnCoinBuy);
  type.Field("btnOtherBuy", &UIIORolePanel::btnOtherBuy);
  type.Field("btnChoose", &UIIORolePanel::btnChoose);
  type.Field("btnChoosed", &UIIORolePanel::btnChoosed);
  type.Field("btnLeftArrow", &UIIORolePanel::btnLeftArrow);
  type.Field("btnRightArrow", &UIIORolePanel::btnRightArrow);
  type.Field("imgByGiftBuy", &UIIORolePanel::imgByGiftBuy);
  type.Field("imgByDayCheckBuy", &UIIORolePanel::imgByDayCheckBuy);
  type.Field("imgLock", &UIIORolePanel::imgLock);
}

UIIORolePanel* UIIORolePanel::Instance() {
  static engine::SceneSingleton<UIIORolePanel> lookup("Canvas", "IORolePanel");
  return lookup.Get();
}

void UIIORolePanel::Awake() {
  menu::OnClick(btnLeftArrow, [this] { onBtnLeftArrowClick(); });
  menu::OnClick(btnRightArrow, [this] { onBtnRightArrowClick(); });
  menu::OnClick(btnChoose, [this] { onBtnChooseClick(); });
  menu::OnClick(btnCoinBuy, [this] { onBtnCoinBuyClick(); });
  menu::OnClick(btnOtherBuy, [this] { onBtnOtherBuyClick(); });
  menu::OnClick(btnBack, [this] { onBtnBackClick(); });
}

void UIIORolePanel::Show(int role) {
  currentChooseIndex = role;
  RefreshRoleView();
  IOActionFunc::InvokeChangeRole(role);
}

void UIIORolePanel::onBtnLeftArrowClick() {
  IOToolSound::PlayEffect("IOClick");
  const int count = static_cast<int>(IOManagerData::SettingData().RoleSetting.size());
  Show(currentChooseIndex <= 0 ? count - 1 : currentChooseIndex - 1);
}

void UIIORolePanel::onBtnRightArrowClick() {
  IOToolSound::PlayEffect("IOClick");
  const int count = static_cast<int>(IOManagerData::SettingData().RoleSetting.size());
  Show(currentChooseIndex >= count - 1 ? 0 : currentChooseIndex + 1);
}

void UIIORolePanel::onBtnChooseClick() {
  IOToolSound::PlayEffect("IOClick");
  // Only an owned role can be the one the player fights with.
  if (!IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(currentChooseIndex)).isUnlock) return;
  IOToolRole::ChangeRole(currentChooseIndex);
  RefreshRoleView();
}

void UIIORolePanel::onBtnCoinBuyClick() {
  IOToolSound::PlayEffect("IOClick");
  const int price = IOToolRole::GetUnlockCoin(currentChooseIndex);
  if (OfferCoinsIfShort(price)) return;
  IOToolSound::PlayEffect("IORoleUpBuy");
  IOToolCoin::MinusCoin(price);
  UpdateCoinBar();
  IOToolRole::UnlockRole(currentChooseIndex);
  onBtnChooseClick();
}

void UIIORolePanel::onBtnOtherBuyClick() {
  IOToolSound::PlayEffect("IOClick");
  switch (IOManagerData::GetSettingRoleByIndex(currentChooseIndex).GetType) {
    case TypeRoleGet::DayCheck:
      menu::OpenPanel(UIIODayCheckPanel::Instance());
      break;
    case TypeRoleGet::Gift:
      menu::OpenPanel(UIIOGiftPanel::Instance());
      break;
    case TypeRoleGet::Coin:
      break;
  }
}

void UIIORolePanel::RefreshIfShown() {
  UIIORolePanel* panel = Instance();
  if (!panel || !panel->gameObject()->activeInHierarchy()) return;
  panel->UpdateCoinBar();
  panel->RefreshRoleView();
}

void UIIORolePanel::RefreshButtons() {
  SetShown(btnChoosed, false);
  SetShown(btnChoose, false);
  SetShown(btnCoinBuy, false);
  SetShown(btnOtherBuy, false);
  SetShown(imgLock, false);
  const int i = currentChooseIndex;
  const IODataFrame& data = IOManagerData::CurrentData();
  if (i == data.CurrentRoleIndex()) {
    SetShown(btnChoosed, true);
    return;
  }
  if (data.RoleData().at(static_cast<size_t>(i)).isUnlock) {
    SetShown(btnChoose, true);
    return;
  }
  SetShown(imgLock, true);
  switch (IOManagerData::GetSettingRoleByIndex(i).GetType) {
    case TypeRoleGet::Coin:
      SetShown(btnCoinBuy, true);
      if (txtCoinBuy) txtCoinBuy->text = "X" + std::to_string(IOToolRole::GetUnlockCoin(i));
      break;
    case TypeRoleGet::DayCheck:
      SetShown(btnOtherBuy, true);
      SetShown(imgByDayCheckBuy, true);
      SetShown(imgByGiftBuy, false);
      break;
    case TypeRoleGet::Gift:
      SetShown(btnOtherBuy, true);
      SetShown(imgByGiftBuy, true);
      SetShown(imgByDayCheckBuy, false);
      break;
  }
}

}  // namespace game
