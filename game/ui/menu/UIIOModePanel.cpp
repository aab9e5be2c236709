#include "game/ui/menu/UIIOModePanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolDiv.h"
#include "game/ui/common/DivStarSlots.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/ModeName.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/common/WidgetUtil.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/UIIOStartPanel.h"

namespace game {

ARENA_COMPONENT(UIIOModePanel) {
  type.Field("txtCoin", &UIIOModePanel::txtCoin);
  type.Field("btnBack", &UIIOModePanel::btnBack);
  type.Field("btnFindMatch", &UIIOModePanel::btnFindMatch);
  type.Field("imgDiv", &UIIOModePanel::imgDiv);
  type.Field("imgDivStar", &UIIOModePanel::imgDivStar);
  type.Field("txtDivKingStar", &UIIOModePanel::txtDivKingStar);
  type.Field("txtRecordMode", &UIIOModePanel::txtRecordMode);
  type.Field("txtRecordCount", &UIIOModePanel::txtRecordCount);
  type.Field("txtRecordWinPercent", &UIIOModePanel::txtRecordWinPercent);
  type.Field("conRank", &UIIOModePanel::conRank);
}

namespace {

template <class W>
W* Child(engine::GameObject* row, const char* path) {
  engine::Transform* t = row->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<W>() : nullptr;
}

// The script-bound start button of the menu, which the downloaded logic answers.
engine::Button* StartButton() {
  engine::GameObject* panel = engine::GameObject::Find("StartPanel");
  engine::Transform* t = panel ? panel->transform()->Find("btnStart") : nullptr;
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

UIIOModePanel* UIIOModePanel::Instance() {
  static engine::SceneSingleton<UIIOModePanel> lookup("Canvas", "IOModePanel");
  return lookup.Get();
}

int UIIOModePanel::WinPercent(int wins, int rounds) {
  if (rounds == 0) return 0;
  return static_cast<int>(static_cast<float>(wins) / static_cast<float>(rounds) * 100.0f);
}

void UIIOModePanel::Start() {
  menu::OnClick(btnBack, [this] { onBtnBackClick(); });
  menu::OnClick(btnFindMatch, [this] { onBtnFindMatchClick(); });
  BuildRank();
}

void UIIOModePanel::BuildRank() {
  auto tpl = IOStaticRes::ImgRankPlayer();
  if (!tpl) {
    engine::Log::Error("UIIOModePanel: the leaderboard row template \"Prefab/UI/imgRankPlayer\" is missing");
    return;
  }
  const std::vector<IODataRankPlayer> ranked = IOToolFRank::RankPlayers();
  engine::Transform* parent = conRank ? conRank->transform() : transform();
  for (int r = 0; r < kRankRows && static_cast<size_t>(r) < ranked.size(); ++r) {
    engine::GameObject* row = Object::Instantiate(*tpl, parent);
    row->transform()->SetLocalScale({1, 1, 1});
    FillRankRow(row, ranked[static_cast<size_t>(r)], r);
  }
}

void UIIOModePanel::FillRankRow(engine::GameObject* row, const IODataRankPlayer& p, int rank) {
  menu::SetSprite(Child<engine::Image>(row, "imgHeadBG/imgHead"), IOStaticRes::SprRole(), p.roleIndex);
  if (auto* name = Child<engine::Text>(row, "txtName")) name->text = p.playerName;
  menu::SetSprite(Child<engine::Image>(row, "imgDiv"), IOStaticRes::SprDiv(),
                  static_cast<int>(IOToolDiv::GetDivType(p.div)));
  if (auto* stars = Child<engine::Text>(row, "txtDivStar"))
    stars->text = "X" + std::to_string(IOToolDiv::GetDivStarCount(p.div));
  if (auto* number = Child<engine::Text>(row, "txtRank")) number->text = std::to_string(rank + 1);
  menu::SetSprite(Child<engine::Image>(row, "imgHeadBG"), IOStaticRes::SprRankHeadBG(), rank < 3 ? rank : 3);
  // The player's own row stands out among the made-up ones.
  if (engine::Transform* self = row->transform()->Find("imgSelf"))
    self->gameObject()->SetActive(p.playerName == IOToolFRank::kSelfName);
}

void UIIOModePanel::OnEnable() {
  if (IOManagerData::RoundData)
    ShowRecord(IOManagerData::RoundData->mode);
  else
    engine::Log::Warning("UIIOModePanel: shown before a mode was chosen; the record texts stay as they are");
  IOUICommand::UpdateCoinBar(txtCoin.get());
  IOUICommand::UpdateDivImage(imgDiv.get(), -1);
  IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, -1);
  ShowDivStarSlots(imgDivStar, -1);
  SetShown(btnBack, true);
  SetShown(btnFindMatch, true);
}

void UIIOModePanel::ShowRecord(int m) {
  const IODatasetting& s = IOManagerData::SettingData();
  const IODataCombatRecord& record = IOManagerData::CurrentData().CombatRecordData();
  const TypeGameMode type = s.ModeSetting.at(static_cast<size_t>(m)).type;
  const int rounds = record.modeCombatCount.at(static_cast<size_t>(m));
  const int wins = record.modeCombatWinCount.at(static_cast<size_t>(m));
  if (txtRecordMode)
    txtRecordMode->text = type == TypeGameMode::Special ? std::string("TODO") : "模式   " + ModeName(type);
  if (txtRecordCount) txtRecordCount->text = "场次   " + std::to_string(rounds);
  if (txtRecordWinPercent) txtRecordWinPercent->text = "胜率   " + std::to_string(WinPercent(wins, rounds)) + "%";
}

void UIIOModePanel::onBtnBackClick() {
  IOToolSound::PlayEffect("IOClick");
  UIIOStartPanel* start = UIIOStartPanel::Instance();
  menu::ClosePanel(this, btnBack, start ? start->gameObject() : nullptr);
}

void UIIOModePanel::onBtnFindMatchClick() {
  IOToolSound::PlayEffect("IOClick");
  engine::Button* start = StartButton();
  // Without the downloaded logic behind it the tap would lead nowhere: stay on this panel.
  if (!start || (start->onClick.listenerCount() == 0 && start->onClick.persistentCalls.empty())) {
    engine::Log::Error(
        start ? "UIIOModePanel: nothing answers StartPanel/btnStart (its script is not bound); "
                "the search for a match cannot start"
              : "UIIOModePanel: the scene has no StartPanel/btnStart; the search for a match cannot start");
    if (UIIOMessagePanel* message = UIIOMessagePanel::Instance()) message->ShowNotice(kFindMatchFailed);
    return;
  }
  SetShown(btnBack, false);
  SetShown(btnFindMatch, false);
  start->Click();
  menu::ClosePanel(this, btnFindMatch, nullptr);
}

}  // namespace game
