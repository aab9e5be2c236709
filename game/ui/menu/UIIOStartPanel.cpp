#include "game/ui/menu/UIIOStartPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/ui/common/DivStarSlots.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/ModeName.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIODayCheckPanel.h"
#include "game/ui/menu/UIIODivPanel.h"
#include "game/ui/menu/UIIOGiftPanel.h"
#include "game/ui/menu/UIIOModePanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOUpgradePanel.h"

namespace game {

ARENA_COMPONENT(UIIOStartPanel) {
  type.Field("btnMode3", &UIIOStartPanel::btnMode3);
  type.Field("btnMode2", &UIIOStartPanel::btnMode2);
  type.Field("btnMode1", &UIIOStartPanel::btnMode1);
  type.Field("btnRole", &UIIOStartPanel::btnRole);
  type.Field("btnUpgrade", &UIIOStartPanel::btnUpgrade);
  type.Field("txtRoleName", &UIIOStartPanel::txtRoleName);
  type.Field("imgRoleStar", &UIIOStartPanel::imgRoleStar);
  type.Field("btnDiv", &UIIOStartPanel::btnDiv);
  type.Field("imgDiv", &UIIOStartPanel::imgDiv);
  type.Field("imgDivStar", &UIIOStartPanel::imgDivStar);
  type.Field("txtDivKingStar", &UIIOStartPanel::txtDivKingStar);
  type.Field("btnDayCheck", &UIIOStartPanel::btnDayCheck);
  type.Field("btnGift", &UIIOStartPanel::btnGift);
  type.Field("txtCoin", &UIIOStartPanel::txtCoin);
}

namespace {
// The day of the month on which the check-in last opened by itself (0: not yet in this run),
// so that it greets the player once a day rather than at every return to the menu.
int checkInGreetedOn = 0;
ARENA_PROCESS_RESET("the day the check-in last opened by itself") { checkInGreetedOn = 0; }
}  // namespace

UIIOStartPanel* UIIOStartPanel::Instance() {
  static engine::SceneSingleton<UIIOStartPanel> lookup("Canvas", "IOStartPanel");
  return lookup.Get();
}

void UIIOStartPanel::Awake() {
  using menu::OnClick;
  OnClick(btnMode1, [this] { onBtnMode1Click(); });
  OnClick(btnMode2, [this] { onBtnMode2Click(); });
  OnClick(btnMode3, [this] { onBtnMode3Click(); });
  OnClick(btnRole, [this] { onBtnRoleClick(); });
  OnClick(btnUpgrade, [this] { onBtnUpgradeClick(); });
  OnClick(btnDiv, [this] { onBtnDivClick(); });
  OnClick(btnDayCheck, [this] { onBtnDayCheckClick(); });
  OnClick(btnGift, [this] { onBtnGiftClick(); });
  // A coin reward of the check-in shows on this panel's counter at once.
  IOToolDayCheck::OnCoinRewardPaid = [] {
    if (UIIOStartPanel* start = Instance()) IOUICommand::UpdateCoinBar(start->txtCoin.get());
  };
  LabelModeButtons();
}

void UIIOStartPanel::LabelModeButtons() {
  const auto& modes = IOManagerData::SettingData().ModeSetting;
  engine::Button* buttons[3] = {btnMode1.get(), btnMode2.get(), btnMode3.get()};
  for (size_t m = 0; m < 3; ++m) {
    engine::Button* button = buttons[m];
    if (!button) continue;
    if (m >= modes.size()) {
      engine::Log::Warning(engine::Str("Settings document ", IOManagerData::SettingDocumentName(),
                                       ": GameSetting.ModeSetting has no mode ", m, "; its menu button is hidden"));
      SetShown(button, false);
      continue;
    }
    auto label = [button](const char* child, const std::string& text) {
      if (engine::Transform* t = button->transform()->Find(child))
        if (auto* txt = t->gameObject()->GetComponent<engine::Text>()) txt->text = text;
    };
    label("txtName", ModeName(modes[m].type) + "模式");
    label("txtDesc", menu::ModeDescription(modes[m]));
    if (engine::Transform* t = button->transform()->Find("imgIcon"))
      if (auto* icon = t->gameObject()->GetComponent<engine::Image>())
        if (auto emblem = engine::Resources::Load<engine::Sprite>("IOFrameUI/Menu/mode" +
                                                                  std::to_string(static_cast<int>(modes[m].type))))
          icon->sprite = SpriteRef(emblem);
  }
}

void UIIOStartPanel::OnEnable() {
  IOUICommand::UpdateRoleBar(txtRoleName.get(), imgRoleStar, -1);
  IOUICommand::UpdateCoinBar(txtCoin.get());
  IOUICommand::UpdateDivImage(imgDiv.get(), -1);
  IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, -1);
  ShowDivStarSlots(imgDivStar, -1);
  ShowRewardDots();
  const IODataFrame& data = IOManagerData::CurrentData();
  IOActionFunc::InvokeChangeRole(data.CurrentRoleIndex());
  // After the first round, once on each day that has a reward to take: today's left open, or a
  // new day's that showing the check-in opens.
  const int today = IOToolDayCheck::Today();
  if (data.CombatRecordData().RoundCount != 0 && IOToolDayCheck::HasRewardWaiting() && checkInGreetedOn != today) {
    checkInGreetedOn = today;
    onBtnDayCheckClick();
  }
}

void UIIOStartPanel::ShowRewardDots() {
  if (!btnDayCheck) return;
  if (engine::Transform* dot = btnDayCheck->transform()->Find("imgDot"))
    dot->gameObject()->SetActive(IOToolDayCheck::HasRewardWaiting());
}

void UIIOStartPanel::Start() { IOActionFunc::InvokeChangeRole(IOManagerData::CurrentData().CurrentRoleIndex()); }

void UIIOStartPanel::ChooseMode(int mode, engine::Button* pressed) {
  IOToolSound::PlayEffect("IOClick");
  IOManagerData::SetRoundMode(mode);
  UIIOModePanel* next = UIIOModePanel::Instance();
  menu::ClosePanel(this, pressed, next ? next->gameObject() : nullptr);
}

void UIIOStartPanel::onBtnRoleClick() {
  IOToolSound::PlayEffect("IOClick");
  UIIORolePanel* next = UIIORolePanel::Instance();
  menu::ClosePanel(this, btnRole, next ? next->gameObject() : nullptr);
}

void UIIOStartPanel::onBtnUpgradeClick() {
  IOToolSound::PlayEffect("IOClick");
  UIIOUpgradePanel* next = UIIOUpgradePanel::Instance();
  menu::ClosePanel(this, btnUpgrade, next ? next->gameObject() : nullptr);
}

void UIIOStartPanel::onBtnDivClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::OpenPanel(UIIODivPanel::Instance());
}

void UIIOStartPanel::onBtnDayCheckClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::OpenPanel(UIIODayCheckPanel::Instance());
}

void UIIOStartPanel::onBtnGiftClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::OpenPanel(UIIOGiftPanel::Instance());
}

}  // namespace game
