#include "game/ui/menu/UIIONoCoinPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "game/data/IOManagerData.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolCoin.h"
#include "game/ui/common/RewardButton.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"

namespace game {

ARENA_COMPONENT(UIIONoCoinPanel) {
  type.Field("btnClose", &UIIONoCoinPanel::btnClose);
  type.Field("btnADGetCoin", &UIIONoCoinPanel::btnADGetCoin);
  type.Field("txtCoin", &UIIONoCoinPanel::txtCoin);
}

UIIONoCoinPanel* UIIONoCoinPanel::Instance() {
  static engine::SceneSingleton<UIIONoCoinPanel> lookup("Canvas", "IONoCoinPanel");
  return lookup.Get();
}

void UIIONoCoinPanel::Awake() {
  getCoin = IOManagerData::SettingData().NoCoinADCoinSetting;
  menu::OnClick(btnClose, [this] { onBtnCloseClick(); });
  menu::OnClick(btnADGetCoin, [this] { onBtnADGetCoinClick(); });
  if (txtCoin) txtCoin->text = "X" + std::to_string(getCoin);
  ShowRewardButton(btnADGetCoin.get());
}

void UIIONoCoinPanel::onBtnADGetCoinClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::AskRewardedVideo(this, &UIIONoCoinPanel::OnADGetCoinRewardFinished);
}

void UIIONoCoinPanel::OnADGetCoinRewardFinished() {
  IOToolSound::PlayEffect("IOADGetCoin");
  onBtnCloseClick();
  IOToolCoin::GetCoin(getCoin);
  if (UIIORolePanel* role = UIIORolePanel::Instance()) role->UpdateCoinBar();
  if (UIIOUpgradePanel* upgrade = UIIOUpgradePanel::Instance()) upgrade->UpdateCoinBar();
}

void UIIONoCoinPanel::onBtnCloseClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::ClosePanel(this, btnClose, nullptr);
}

}  // namespace game
