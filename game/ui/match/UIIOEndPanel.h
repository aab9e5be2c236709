#pragma once
// The end panel ("IOEndPanel" under "Canvas"): settles the round once when it opens, shows
// the human's place, coins and star change, and offers triple coins for a rewarded advert.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

  // Place (1 for the best), coins won and star change.
  void Init(int Rank, int GetCoin, int GetStar);

  void onBtnRefuseClick();
  void onBtnADTriGetClick();
  void OnADGetTriCoinRewardFinished();

  void Start() override;

 private:
  bool tripled_ = false;
};

}  // namespace game
