/*
 * Sells role levels for coins. A click passes the level cap first, then the coin check, and only
 * then are coins taken and the level raised. The level isn't stored here but read from the current
 * record at each use, so a refresh after a purchase shows the new level's price or the max-level
 * mark.
 */
#include "game/ui/menu/UIIOUpgradePanel.h"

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

namespace game {

ARENA_COMPONENT(UIIOUpgradePanel) {
  type.Base<UIIORoleBoard>();
  type.Field("btnUpgrade", &UIIOUpgradePanel::btnUpgrade);
  type.Field("btnMaxLevel", &UIIOUpgradePanel::btnMaxLevel);
}

UIIOUpgradePanel* UIIOUpgradePanel::Instance() {
  static engine::SceneSingleton<UIIOUpgradePanel> lookup("Canvas", "IOUpgradePanel");
  return lookup.Get();
}

void UIIOUpgradePanel::Awake() {
  menu::OnClick(btnUpgrade, [this] { onBtnUpgradeClick(); });
  menu::OnClick(btnBack, [this] { onBtnBackClick(); });
}

int UIIOUpgradePanel::Level() const {
  return IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(currentChooseIndex)).level;
}

// With RoleMaxLevelSetting at 5, level 3 gives 4 >= 5, which is false, and level 4 gives 5 >= 5,
// which is true.
bool UIIOUpgradePanel::AtMaxLevel() const {
  // Levels count from 0; a record edited past the top counts as at the top.
  return Level() + 1 >= IOManagerData::SettingData().RoleMaxLevelSetting;
}

void UIIOUpgradePanel::RefreshButtons() {
  if (AtMaxLevel()) {
    SetShown(btnUpgrade, false);
    SetShown(btnMaxLevel, true);
    return;
  }
  SetShown(btnUpgrade, true);
  if (txtCoinBuy) txtCoinBuy->text = "X" + std::to_string(IOToolRole::GetUpGradeCoin(Level()));
  SetShown(btnMaxLevel, false);
}

void UIIOUpgradePanel::onBtnUpgradeClick() {
  IOToolSound::PlayEffect("IOClick");
  if (AtMaxLevel()) return;
  // Read once, before the level changes: after UpgradeLevel the same call would give the next
  // level's price.
  const int price = IOToolRole::GetUpGradeCoin(Level());
  // A true result ends the purchase before any coins or levels have changed.
  if (OfferCoinsIfShort(price)) return;
  IOToolSound::PlayEffect("IORoleUpBuy");
  IOToolCoin::MinusCoin(price);
  UpdateCoinBar();
  IOToolRole::UpgradeLevel(currentChooseIndex);
  RefreshRoleView();
  IOActionFunc::InvokeUpgradeRole();
}

}  // namespace game
