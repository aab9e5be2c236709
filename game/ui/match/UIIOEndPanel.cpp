#include "game/ui/match/UIIOEndPanel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/ADManager.h"
#include "game/platform/Sound.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolRoundEnd.h"
#include "game/ui/common/DivStarSlots.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/ModeName.h"
#include "game/ui/common/RewardButton.h"
#include "game/ui/match/MatchWidgets.h"

namespace game {

ARENA_COMPONENT(UIIOEndPanel) {
  type.Field("btnRefuse", &UIIOEndPanel::btnRefuse);
  type.Field("btnADTriGet", &UIIOEndPanel::btnADTriGet);
  type.Field("imgDiv", &UIIOEndPanel::imgDiv);
  type.Field("imgDivStar", &UIIOEndPanel::imgDivStar);
  type.Field("txtDivKingStar", &UIIOEndPanel::txtDivKingStar);
  type.Field("txtRank", &UIIOEndPanel::txtRank);
  type.Field("txtGetCoin", &UIIOEndPanel::txtGetCoin);
  type.Field("txtGetStar", &UIIOEndPanel::txtGetStar);
  type.Field("txtDamage", &UIIOEndPanel::txtDamage);
  type.Field("txtKill", &UIIOEndPanel::txtKill);
  type.Field("txtModeName", &UIIOEndPanel::txtModeName);
  type.Field("txtTeamResult", &UIIOEndPanel::txtTeamResult);
}

std::function<void(std::function<void()>)> UIIOEndPanel::ShowRewardAd;

UIIOEndPanel* UIIOEndPanel::Instance() {
  static engine::SceneSingleton<UIIOEndPanel> lookup("Canvas", "IOEndPanel");
  return lookup.Get();
}

void UIIOEndPanel::Start() {
  IOActionFunc::InvokeChangeRole(IOManagerData::CurrentData().CurrentRoleIndex());
  if (btnRefuse) btnRefuse->onClick.AddListener([this] { onBtnRefuseClick(); });
  if (btnADTriGet) btnADTriGet->onClick.AddListener([this] { onBtnADTriGetClick(); });
  ShowRewardButton(btnADTriGet.get());
  IORoundEndResult result = IOToolRoundEnd::Caculate();
  Init(result.place, result.coin, result.star);
  IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, -1);
  ShowDivStarSlots(imgDivStar, -1);
  if (IOManagerData::RoundData) ShowFight(*IOManagerData::RoundData);
}

void UIIOEndPanel::Init(int Rank, int GetCoin, int GetStar) {
  coin_ = GetCoin;
  if (txtRank) txtRank->text = std::to_string(Rank);
  if (txtGetCoin) txtGetCoin->text = "+" + std::to_string(GetCoin);
  if (txtGetStar) txtGetStar->text = GetStar > 0 ? "+" + std::to_string(GetStar) : std::to_string(GetStar);
}

void UIIOEndPanel::ShowFight(const IODataRound& round) {
  if (round.roundPlayer.empty()) return;
  const IODataRoundPlayer& human = round.roundPlayer[0];
  if (txtDamage) txtDamage->text = std::to_string(human.damageValue);
  if (txtKill) txtKill->text = std::to_string(human.killCount);
  const auto& modes = IOManagerData::SettingData().ModeSetting;
  if (txtModeName && round.mode >= 0 && static_cast<size_t>(round.mode) < modes.size()) {
    const TypeGameMode type = modes[static_cast<size_t>(round.mode)].type;
    txtModeName->text = type == TypeGameMode::Special ? std::string() : ModeName(type) + "模式";
  }
  IOGamingController* referee = IOGamingController::Instance();
  const auto score = referee ? referee->TeamScore() : std::nullopt;
  match_widgets::SetShown(txtTeamResult, score.has_value());
  if (score && txtTeamResult) txtTeamResult->text = TeamResult(score->first, score->second);
}

std::string UIIOEndPanel::TeamResult(int own, int other) {
  const char* result = own > other ? "我方胜利" : own < other ? "我方落败" : "双方战平";
  return std::string(result) + "  " + std::to_string(own) + " : " + std::to_string(other);
}

void UIIOEndPanel::onBtnADTriGetClick() {
  IOToolSound::PlayEffect("IOClick");
  engine::ObjectRef<UIIOEndPanel> self(this);
  auto paid = [self] {
    if (self) self->OnADGetTriCoinRewardFinished();
  };
  if (ShowRewardAd)
    ShowRewardAd(paid);
  else
    ADManager::ShowReward(paid);
}

void UIIOEndPanel::OnADGetTriCoinRewardFinished() {
  if (tripled_) return;  // the offer is good once a round
  tripled_ = true;
  IOToolSound::PlayEffect("IOADGetCoin");
  match_widgets::SetShown(btnADTriGet, false);
  if (btnRefuse) {
    engine::Vector3 p = btnRefuse->transform()->localPosition();
    btnRefuse->transform()->SetLocalPosition({0, p.y, p.z});
  }
  const auto& players = IOManagerData::RoundData->roundPlayer;
  const int bonus = engine::Mathf::ClampToInt(2LL * IOToolRoundEnd::GetRankCoin(players.at(0).Rank));
  IOToolCoin::GetCoin(bonus);
  // The counter tells what the round paid in all, three times the place's coins.
  if (txtGetCoin) txtGetCoin->text = "+" + std::to_string(engine::Mathf::AddClamped(coin_, bonus));
}

void UIIOEndPanel::onBtnRefuseClick() {
  IOToolSound::PlayEffect("IOClick");
  match_widgets::SetShown(btnRefuse, false);
  match_widgets::SetShown(btnADTriGet, false);
  engine::GameObject* end = engine::GameObject::Find("EndPanel");
  engine::Transform* next = end ? end->transform()->Find("btnNext") : nullptr;
  engine::Button* button = next ? next->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (button)
    button->Click();
  else
    engine::Log::Warning("UIIOEndPanel: the end screen has no \"EndPanel/btnNext\" button");
}

}  // namespace game
