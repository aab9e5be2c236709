#pragma once
// The end panel ("IOEndPanel" under "Canvas"): settles the round once when it opens, shows
// the human's place (which follows the damage dealt), damage, kills, coins and star change,
// in a team round whether the team won, and offers triple coins for a rewarded advert; the
// coins shown are what the round paid in all.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/round/IODataRound.h"

namespace game {

class UIIOEndPanel : public engine::Component {
 public:
  static UIIOEndPanel* Instance();

  // Shows a rewarded advert and calls back once it was watched to the end: the host's reward
  // dispatch (ADManager) unless this is set, as tests do to choose the outcome.
  static std::function<void(std::function<void()> onRewarded)> ShowRewardAd;

  engine::ObjectRef<engine::Button> btnRefuse;
  engine::ObjectRef<engine::Button> btnADTriGet;
  engine::ObjectRef<engine::Image> imgDiv;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  engine::ObjectRef<engine::Text> txtRank;
  engine::ObjectRef<engine::Text> txtGetCoin;
  engine::ObjectRef<engine::Text> txtGetStar;
  engine::ObjectRef<engine::Text> txtDamage;
  engine::ObjectRef<engine::Text> txtKill;
  // The mode's name, heading the card.
  engine::ObjectRef<engine::Text> txtModeName;
  // Shown in team rounds only: the team's result and score.
  engine::ObjectRef<engine::Text> txtTeamResult;

  // Place (1 for the best), coins won and star change.
  void Init(int Rank, int GetCoin, int GetStar);
  // The mode, the human's damage and kills, and the team's result in a team round.
  void ShowFight(const IODataRound& round);
  // What a team round's score says of the human's team.
  static std::string TeamResult(int own, int other);

  void onBtnRefuseClick();
  void onBtnADTriGetClick();
  void OnADGetTriCoinRewardFinished();

  void Start() override;

 private:
  bool tripled_ = false;
  int coin_ = 0;
};

}  // namespace game
