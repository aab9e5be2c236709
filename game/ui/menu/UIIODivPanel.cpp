#include "game/ui/menu/UIIODivPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "game/data/IOManagerData.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolDiv.h"
#include "game/ui/common/DivStarSlots.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"

namespace game {

ARENA_COMPONENT(UIIODivPanel) {
  type.Field("btnClose", &UIIODivPanel::btnClose);
  type.Field("imgDivLast", &UIIODivPanel::imgDivLast);
  type.Field("imgDivCur", &UIIODivPanel::imgDivCur);
  type.Field("imgDivNext", &UIIODivPanel::imgDivNext);
  type.Field("txtDivName", &UIIODivPanel::txtDivName);
  type.Field("txtDivKingStar", &UIIODivPanel::txtDivKingStar);
  type.Field("imgDivStar", &UIIODivPanel::imgDivStar);
  type.Field("imgDivProgress", &UIIODivPanel::imgDivProgress);
}

namespace {
void Badge(engine::Image* img, TypeDiv div) { menu::SetSprite(img, IOStaticRes::SprDiv(), static_cast<int>(div)); }
}  // namespace

UIIODivPanel* UIIODivPanel::Instance() {
  static engine::SceneSingleton<UIIODivPanel> lookup("Canvas", "IODivPanel");
  return lookup.Get();
}

void UIIODivPanel::Start() {
  menu::OnClick(btnClose, [this] { onBtnCloseClick(); });
  const int d = IOManagerData::CurrentData().Division();
  IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, d);
  ShowDivStarSlots(imgDivStar, d);
  if (imgDivProgress) imgDivProgress->SetFillAmount(IOToolDiv::GetDivPercent(static_cast<float>(d)));
  const TypeDiv t = IOToolDiv::GetDivType(d);
  if (txtDivName) txtDivName->text = IOToolDiv::TransDivTypeName(t);
  const bool top = t == TypeDiv::王者, bottom = t == TypeDiv::青铜;
  SetShown(imgDivLast, !bottom);
  SetShown(imgDivNext, !top);
  if (!bottom) Badge(imgDivLast.get(), IOToolDiv::GetLastDiv(d));
  if (!top) Badge(imgDivNext.get(), IOToolDiv::GetNextDiv(d));
  Badge(imgDivCur.get(), t);
}

void UIIODivPanel::onBtnCloseClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::ClosePanel(this, btnClose, nullptr);
}

}  // namespace game
