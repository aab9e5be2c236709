#pragma once
// The gift wheel ("IOGiftPanel" under "Canvas"): after a rewarded video the wheel flicks
// through the prizes and stops on one, drawn by the prizes' thresholds; a role the player
// already owns is never among them. The wheel's slices show the prizes it can give, in turn,
// and it comes to rest with a slice of the prize under its pointer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IODataSetting.h"

namespace game {

class UIIOGiftPanel : public engine::Component {
 public:
  static constexpr int kFlicks = 20;
  static constexpr float kFlickSeconds = 0.15f;
  static constexpr float kPrizeSeconds = 1.0f;

  static UIIOGiftPanel* Instance();

  engine::ObjectRef<engine::Image> imgBGShow;
  engine::ObjectRef<engine::Button> btnClose;
  engine::ObjectRef<engine::Button> btnADGift;
  engine::ObjectRef<engine::Image> imgQuestion;
  engine::ObjectRef<engine::Image> imgCoin;
  engine::ObjectRef<engine::Text> txtCoin;
  engine::ObjectRef<engine::Image> imgRoleBG;
  engine::ObjectRef<engine::Image> imgRole;
  // The slices of the wheel, clockwise from the pointer: each has a coin picture ("imgCoin"),
  // a role head ("imgRole") and an amount ("txtValue").
  std::vector<engine::ObjectRef<engine::GameObject>> slices;

  // The question mark and both buttons, no prize; the slices show what can be won.
  void Init();
  // Slice k shows candidate k modulo their count; the slice a prize rests on.
  void ShowSlices(const std::vector<IODataSettingGift>& candidates);
  static int SliceOf(const IODataSettingGift& prize, const std::vector<IODataSettingGift>& candidates);
  void SetGift(const IODataSettingGift& gift);
  // The wheel's entries the player can still win, in the settings' order.
  static std::vector<IODataSettingGift> Candidates();
  // The prize for a draw r in [0, 1]: the first candidate by rising threshold with r at or
  // under its threshold, else the one with the highest threshold.
  static IODataSettingGift PickPrize(std::vector<IODataSettingGift> candidates, float r);
  bool IsSpinning() const { return spinning_; }

  void onBtnADGiftClick();
  void OnGiftRewardFinished();
  void onBtnCloseClick();

  void Awake() override;
  void OnEnable() override { Init(); }

 private:
  engine::Routine GoGift();
  bool spinning_ = false;
};

}  // namespace game
