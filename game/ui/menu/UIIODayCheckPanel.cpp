#include "game/ui/menu/UIIODayCheckPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/RectTransform.h"
#include "game/data/IOManagerData.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOStartPanel.h"

namespace game {

ARENA_COMPONENT(UIIODayCheckPanel) {
  type.Field("btnClose", &UIIODayCheckPanel::btnClose);
  type.Field("btnCheck", &UIIODayCheckPanel::btnCheck);
  type.Field("btnChecked", &UIIODayCheckPanel::btnChecked);
  type.Field("imgDayTitle", &UIIODayCheckPanel::imgDayTitle);
  type.Field("imgDayCur", &UIIODayCheckPanel::imgDayCur);
  type.Field("imgCurRoleBG", &UIIODayCheckPanel::imgCurRoleBG);
  type.Field("imgCurRole", &UIIODayCheckPanel::imgCurRole);
  type.Field("txtCurCoin", &UIIODayCheckPanel::txtCurCoin);
  type.Field("imgDayNext", &UIIODayCheckPanel::imgDayNext);
  type.Field("imgNextRoleBG", &UIIODayCheckPanel::imgNextRoleBG);
  type.Field("imgNextRole", &UIIODayCheckPanel::imgNextRole);
  type.Field("txtNextCoin", &UIIODayCheckPanel::txtNextCoin);
  type.Field("imgDayLast", &UIIODayCheckPanel::imgDayLast);
  type.Field("imgLastRoleBG", &UIIODayCheckPanel::imgLastRoleBG);
  type.Field("imgLastRole", &UIIODayCheckPanel::imgLastRole);
  type.Field("txtLastCoin", &UIIODayCheckPanel::txtLastCoin);
}

UIIODayCheckPanel* UIIODayCheckPanel::Instance() {
  static engine::SceneSingleton<UIIODayCheckPanel> lookup("Canvas", "IODayCheckPanel");
  return lookup.Get();
}

namespace {
engine::RectTransform* DayCheckSlotRect(engine::Image* slot) {
  return slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
}
float DayCheckSlotX(engine::Image* slot) {
  engine::RectTransform* rect = DayCheckSlotRect(slot);
  return rect ? rect->anchoredPosition().x : 0.0f;
}
void MoveDayCheckSlot(engine::Image* slot, float x) {
  if (engine::RectTransform* rect = DayCheckSlotRect(slot)) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}
}  // namespace

void UIIODayCheckPanel::Awake() {
  menu::OnClick(btnClose, [this] { onBtnCloseClick(); });
  menu::OnClick(btnCheck, [this] { onBtnCheckClick(); });
  lastX_ = DayCheckSlotX(imgDayLast.get());
  curX_ = DayCheckSlotX(imgDayCur.get());
  nextX_ = DayCheckSlotX(imgDayNext.get());
}

void UIIODayCheckPanel::PlaceSlots(int day) {
  // With a neighbour missing, the pair moves half a slot towards the empty side.
  float shift = 0;
  if (day == 0) shift = (lastX_ - curX_) / 2;
  if (day == 6) shift = (nextX_ - curX_) / 2;
  MoveDayCheckSlot(imgDayLast.get(), lastX_ + shift);
  MoveDayCheckSlot(imgDayCur.get(), curX_ + shift);
  MoveDayCheckSlot(imgDayNext.get(), nextX_ + shift);
}

void UIIODayCheckPanel::Init() {
  IOToolDayCheck::NextDay();
  CheckGeted();
  const int d = IOToolDayCheck::GetCurrentDay();
  menu::SetSprite(imgDayTitle.get(), IOStaticRes::SprDayCheckTitle(), d);
  auto entry = [](int day) -> const IODataSettingDayCheck& { return IOManagerData::GetSettingDayCheckByIndex(day); };
  SetShown(imgDayLast, d > 0);
  SetShown(imgDayNext, d < 6);
  PlaceSlots(d);
  InitDay(imgDayCur.get(), imgCurRoleBG.get(), imgCurRole.get(), txtCurCoin.get(), entry(d));
  if (d < 6) InitDay(imgDayNext.get(), imgNextRoleBG.get(), imgNextRole.get(), txtNextCoin.get(), entry(d + 1));
  if (d > 0) InitDay(imgDayLast.get(), imgLastRoleBG.get(), imgLastRole.get(), txtLastCoin.get(), entry(d - 1));
}

void UIIODayCheckPanel::CheckGeted() {
  const bool taken = IOToolDayCheck::HaveCheckToday();
  SetShown(btnCheck, !taken);
  SetShown(btnChecked, taken);
}

void UIIODayCheckPanel::InitDay(engine::Image* imgDay, engine::Image* imgRoleBG, engine::Image* imgRole,
                                engine::Text* txtCoin, const IODataSettingDayCheck& entry) {
  if (entry.CheckType == TypeDayCheck::Role) {
    menu::SetSprite(imgDay, IOStaticRes::SprDayCheckType(), 1);
    SetShown(imgRoleBG, true);
    SetShown(txtCoin, false);
    menu::SetSprite(imgRole, IOStaticRes::SprRole(), entry.value);
  } else {
    menu::SetSprite(imgDay, IOStaticRes::SprDayCheckType(), 0);
    SetShown(imgRoleBG, false);
    SetShown(txtCoin, true);
    if (txtCoin) txtCoin->text = "X" + std::to_string(entry.value);
  }
}

void UIIODayCheckPanel::onBtnCheckClick() {
  IOToolSound::PlayEffect("IOClick");
  // One reward a day, however the tap reached here.
  if (IOToolDayCheck::HaveCheckToday()) return;
  IOToolDayCheck::Check();
  SetShown(btnCheck, false);
  IOToolSound::PlayEffect("IODayGiftGet");
  CheckGeted();
  if (UIIOStartPanel* start = UIIOStartPanel::Instance()) start->ShowRewardDots();
  UIIORolePanel::RefreshIfShown();
}

void UIIODayCheckPanel::onBtnCloseClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::ClosePanel(this, btnClose, nullptr);
}

}  // namespace game
