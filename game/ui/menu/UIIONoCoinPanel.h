#pragma once
// The coin offer ("IONoCoinPanel" under "Canvas"), opened when a purchase lacks coins: coins
// for watching a rewarded video.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class UIIONoCoinPanel : public engine::Component {
 public:
  static UIIONoCoinPanel* Instance();

  engine::ObjectRef<engine::Button> btnClose;
  engine::ObjectRef<engine::Button> btnADGetCoin;
  engine::ObjectRef<engine::Text> txtCoin;
  int getCoin = 0;  // the settings' offer, read when the panel is first created

  void onBtnADGetCoinClick();
  void OnADGetCoinRewardFinished();
  void onBtnCloseClick();

  void Awake() override;
};

}  // namespace game
