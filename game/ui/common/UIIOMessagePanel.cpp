#include "game/ui/common/UIIOMessagePanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/StorageNotice.h"
#include "game/progression/Announce.h"
#include "game/ui/common/DivStarSlots.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/WidgetUtil.h"

namespace game {

ARENA_COMPONENT(UIIOMessagePanel) {
  type.Field("txtMess", &UIIOMessagePanel::txtMess);
  type.Field("imgCoin", &UIIOMessagePanel::imgCoin);
  type.Field("txtMessValue", &UIIOMessagePanel::txtMessValue);
  type.Field("imgDiv", &UIIOMessagePanel::imgDiv);
  type.Field("imgDivStar", &UIIOMessagePanel::imgDivStar);
  type.Field("txtDivKingStar", &UIIOMessagePanel::txtDivKingStar);
  type.Field("txtRoleName", &UIIOMessagePanel::txtRoleName);
  type.Field("imgRoleStar", &UIIOMessagePanel::imgRoleStar);
  type.Field("tagetScale", &UIIOMessagePanel::tagetScale);
  type.Field("speed", &UIIOMessagePanel::speed);
  type.Field("waitTime", &UIIOMessagePanel::waitTime);
  type.Field("minvalue", &UIIOMessagePanel::minvalue);
  type.Field("maxvalue", &UIIOMessagePanel::maxvalue);
  type.Field("roleUpgradeOffset", &UIIOMessagePanel::roleUpgradeOffset);
}

namespace {
engine::SceneSingleton<UIIOMessagePanel>& UIIOMessagePanelLookup() {
  static engine::SceneSingleton<UIIOMessagePanel> lookup("Canvas", "IOMessagePanel");
  return lookup;
}

// The progression rules announce through the pop-up of whatever scene is live.
[[maybe_unused]] const bool kAnnounces = (
    CurrentAnnouncer() =
        [](TypeMessage kind, int value, const std::string& text) {
          if (auto* p = UIIOMessagePanel::Instance()) p->ShowMessage(kind, value, text);
        },
    true);

// The storage facade's notice: shown by the pop-up of the live scene, or by the first scene
// loaded after it that has one.
bool ShowStorageNotice(const std::string& text) {
  UIIOMessagePanel* p = UIIOMessagePanel::Instance();
  if (!p) return false;
  p->ShowNotice(text);
  return true;
}
[[maybe_unused]] const bool kShowsStorageNotices = [] {
  StorageNotice::Shower() = ShowStorageNotice;
  for (const char* scene : {"Start", "Match", "Game", "End"})
    GameSceneManager::WhenLoaded(scene)->AddLasting([] {
      if (auto text = StorageNotice::Take()) StorageNotice::Post(*text);
    });
  return true;
}();

}  // namespace

UIIOMessagePanel* UIIOMessagePanel::Instance() { return UIIOMessagePanelLookup().Get(); }

void UIIOMessagePanel::PlaceFor(TypeMessage tm) {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Where the scene put it is its usual place.
  if (!usualAtKnown_) usualAt_ = rect->anchoredPosition();
  usualAtKnown_ = true;
  rect->SetAnchoredPosition(tm == TypeMessage::RoleUpgrade ? usualAt_ + roleUpgradeOffset : usualAt_);
}

void UIIOMessagePanel::Open() {
  gameObject()->SetActive(true);
  tagetScale = 1;
  SetShown(imgCoin, false);
  SetShown(imgDiv, false);
  for (auto& s : imgDivStar) SetShown(s, false);
  SetShown(txtMessValue, false);
  SetShown(txtDivKingStar, false);
  SetShown(txtRoleName, false);
  for (auto& s : imgRoleStar) SetShown(s, false);
}

void UIIOMessagePanel::ShowMessage(TypeMessage tm, int value, const std::string& rolename) {
  Open();
  PlaceFor(tm);
  lastKind = tm;
  lastValue = value;
  lastText = rolename;
  auto headline = [this](const char* text) {
    if (txtMess) txtMess->text = text;
  };
  switch (tm) {
    case TypeMessage::Coin:
      headline("获得金币");
      SetShown(imgCoin, true);
      SetShown(txtMessValue, true);
      if (txtMessValue) txtMessValue->text = "X" + std::to_string(value);
      break;
    case TypeMessage::RoleUnlock:
      headline("解锁角色");
      SetShown(txtMessValue, true);
      if (txtMessValue) txtMessValue->text = rolename;
      break;
    case TypeMessage::UpDiv:
    case TypeMessage::DeDiv:
      headline(tm == TypeMessage::UpDiv ? "段位升级" : "段位降级");
      SetShown(imgDiv, true);
      for (auto& s : imgDivStar) SetShown(s, true);
      SetShown(txtDivKingStar, true);
      IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, -1);
      IOUICommand::UpdateDivImage(imgDiv.get(), -1);
      ShowDivStarSlots(imgDivStar, -1);
      break;
    case TypeMessage::RoleUpgrade:
      headline("角色升级");
      SetShown(txtRoleName, true);
      IOUICommand::UpdateRoleBar(txtRoleName.get(), imgRoleStar, -1);
      break;
  }
}

void UIIOMessagePanel::ShowNotice(const std::string& text) {
  Open();
  PlaceFor(TypeMessage::Coin);
  if (txtMess) txtMess->text = text;
  lastNotice = text;
}

void UIIOMessagePanel::FixedUpdate() {
  float step = engine::Time::fixedDeltaTime();
  if (waitTimer > 0) {
    waitTimer -= step;
    return;
  }
  engine::Transform* t = transform();
  if (tagetScale == 1) {
    engine::Vector3 s = t->localScale() + engine::Vector3::one() * (speed * step);
    t->SetLocalScale(s);
    if (s.x >= maxvalue) {
      t->SetLocalScale(engine::Vector3::one() * maxvalue);
      tagetScale = 0;
      waitTimer = waitTime;
    }
  }
  if (tagetScale == 0) {
    engine::Vector3 s = t->localScale() - engine::Vector3::one() * (speed * step);
    t->SetLocalScale(s);
    if (s.x <= minvalue) {
      t->SetLocalScale(engine::Vector3::one() * minvalue);
      tagetScale = -1;
      gameObject()->SetActive(false);
    }
  }
}

}  // namespace game
