#include "game/ui/menu/UIIOGiftPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/data/IOManagerData.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/RewardButton.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIORolePanel.h"
#include "game/ui/menu/UIIOStartPanel.h"

namespace game {

ARENA_COMPONENT(UIIOGiftPanel) {
  type.Field("imgBGShow", &UIIOGiftPanel::imgBGShow);
  type.Field("btnClose", &UIIOGiftPanel::btnClose);
  type.Field("btnADGift", &UIIOGiftPanel::btnADGift);
  type.Field("imgQuestion", &UIIOGiftPanel::imgQuestion);
  type.Field("imgCoin", &UIIOGiftPanel::imgCoin);
  type.Field("txtCoin", &UIIOGiftPanel::txtCoin);
  type.Field("imgRoleBG", &UIIOGiftPanel::imgRoleBG);
  type.Field("imgRole", &UIIOGiftPanel::imgRole);
  type.Field("slices", &UIIOGiftPanel::slices);
}

UIIOGiftPanel* UIIOGiftPanel::Instance() {
  static engine::SceneSingleton<UIIOGiftPanel> lookup("Canvas", "IOGiftPanel");
  return lookup.Get();
}

void UIIOGiftPanel::Awake() {
  menu::OnClick(btnClose, [this] { onBtnCloseClick(); });
  menu::OnClick(btnADGift, [this] { onBtnADGiftClick(); });
}

void UIIOGiftPanel::Init() {
  SetShown(imgQuestion, true);
  SetShown(imgCoin, false);
  SetShown(txtCoin, false);
  SetShown(imgRoleBG, false);
  SetShown(imgRole, false);
  SetShown(btnADGift, true);
  SetShown(btnClose, true);
  ShowRewardButton(btnADGift.get());
  ShowSlices(Candidates());
}

void UIIOGiftPanel::ShowSlices(const std::vector<IODataSettingGift>& candidates) {
  for (size_t k = 0; k < slices.size(); ++k) {
    engine::GameObject* slice = slices[k].get();
    if (!slice) continue;
    slice->SetActive(!candidates.empty());
    if (candidates.empty()) continue;
    const IODataSettingGift& gift = candidates[k % candidates.size()];
    const bool role = gift.GiftType == TypeGift::Role;
    auto child = [slice](const char* name) -> engine::GameObject* {
      engine::Transform* t = slice->transform()->Find(name);
      return t ? t->gameObject() : nullptr;
    };
    SetShown(child("imgCoin"), !role);
    SetShown(child("txtValue"), !role);
    SetShown(child("imgRole"), role);
    if (engine::GameObject* head = child("imgRole"); head && role)
      menu::SetSprite(head->GetComponent<engine::Image>(), IOStaticRes::SprRole(), gift.value);
    if (engine::GameObject* amount = child("txtValue"); amount && !role)
      if (auto* text = amount->GetComponent<engine::Text>()) text->text = std::to_string(gift.value);
  }
}

int UIIOGiftPanel::SliceOf(const IODataSettingGift& prize, const std::vector<IODataSettingGift>& candidates) {
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].GiftType == prize.GiftType && candidates[i].value == prize.value) return static_cast<int>(i);
  return 0;
}

void UIIOGiftPanel::SetGift(const IODataSettingGift& gift) {
  const bool role = gift.GiftType == TypeGift::Role;
  SetShown(imgCoin, !role);
  SetShown(txtCoin, !role);
  SetShown(imgRoleBG, role);
  SetShown(imgRole, role);
  if (role)
    menu::SetSprite(imgRole.get(), IOStaticRes::SprRole(), gift.value);
  else if (txtCoin)
    txtCoin->text = "X" + std::to_string(gift.value);
}

std::vector<IODataSettingGift> UIIOGiftPanel::Candidates() {
  const auto& roles = IOManagerData::CurrentData().RoleData();
  std::vector<IODataSettingGift> out;
  for (const IODataSettingGift& g : IOManagerData::SettingData().GiftSetting) {
    const bool owned = g.GiftType == TypeGift::Role && g.value >= 0 && static_cast<size_t>(g.value) < roles.size() &&
                       roles[static_cast<size_t>(g.value)].isUnlock;
    if (!owned) out.push_back(g);
  }
  return out;
}

IODataSettingGift UIIOGiftPanel::PickPrize(std::vector<IODataSettingGift> candidates, float r) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const IODataSettingGift& a, const IODataSettingGift& b) { return a.percent < b.percent; });
  for (const IODataSettingGift& g : candidates)
    if (r <= g.percent) return g;
  return candidates.back();
}

void UIIOGiftPanel::onBtnADGiftClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::AskRewardedVideo(this, &UIIOGiftPanel::OnGiftRewardFinished);
}

void UIIOGiftPanel::OnGiftRewardFinished() {
  if (spinning_) return;  // the buttons are hidden while the wheel turns; nothing can ask twice
  StartRoutine(GoGift());
}

engine::Routine UIIOGiftPanel::GoGift() {
  const std::vector<IODataSettingGift> candidates = Candidates();
  if (candidates.empty()) {
    // Every prize is a role already owned: there is nothing left to win.
    engine::Log::Warning(engine::Str("Settings document ", IOManagerData::SettingDocumentName(),
                                     ": every entry of GameSetting.GiftSetting is a role the player owns; "
                                     "the gift wheel has nothing to give"));
    co_return;
  }
  spinning_ = true;
  IOToolSound::PlayEffect("IOGiftStart");
  SetShown(btnADGift, false);
  SetShown(btnClose, false);
  SetShown(imgQuestion, false);
  for (int i = 0; i < kFlicks; ++i) {
    SetGift(candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]);
    // The wheel turns a step with every prize it flicks past.
    if (imgBGShow) imgBGShow->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, -27.0f * (i + 1)));
    co_await engine::WaitForSeconds(kFlickSeconds);
  }
  const IODataSettingGift prize = PickPrize(candidates, engine::Random::Range(0.0f, 1.0f));
  SetGift(prize);
  // The wheel rests with the prize's first slice (its middle 22.5 degrees past a slice edge,
  // clockwise) under the pointer at the top.
  if (imgBGShow && !slices.empty()) {
    const float sliceDegrees = 360.0f / static_cast<float>(slices.size());
    const float middle = sliceDegrees * (static_cast<float>(SliceOf(prize, candidates)) + 0.5f);
    imgBGShow->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, middle));
  }
  co_await engine::WaitForSeconds(kPrizeSeconds);
  if (prize.GiftType == TypeGift::Role) {
    IOToolRole::UnlockRole(prize.value);
  } else {
    IOToolCoin::GetCoin(prize.value);
    if (UIIOStartPanel* start = UIIOStartPanel::Instance()) IOUICommand::UpdateCoinBar(start->txtCoin.get());
  }
  UIIORolePanel::RefreshIfShown();
  IOToolSound::PlayEffect("IODayGiftGet");
  Init();
  spinning_ = false;
}

void UIIOGiftPanel::onBtnCloseClick() {
  IOToolSound::PlayEffect("IOClick");
  menu::ClosePanel(this, btnClose, nullptr);
}

}  // namespace game
