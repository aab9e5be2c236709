#pragma once
// The seven-day check-in ("IODayCheckPanel" under "Canvas"): showing it moves the calendar on
// when the date has changed; it shows today's reward between yesterday's and tomorrow's and
// takes it once. On the first and the last day, with one neighbour, the two slots shown share
// the card's middle.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IODataSetting.h"

namespace game {

class UIIODayCheckPanel : public engine::Component {
 public:
  static UIIODayCheckPanel* Instance();

  engine::ObjectRef<engine::Button> btnClose;
  engine::ObjectRef<engine::Button> btnCheck;
  engine::ObjectRef<engine::Button> btnChecked;
  engine::ObjectRef<engine::Image> imgDayTitle;
  engine::ObjectRef<engine::Image> imgDayCur;
  engine::ObjectRef<engine::Image> imgCurRoleBG;
  engine::ObjectRef<engine::Image> imgCurRole;
  engine::ObjectRef<engine::Text> txtCurCoin;
  engine::ObjectRef<engine::Image> imgDayNext;
  engine::ObjectRef<engine::Image> imgNextRoleBG;
  engine::ObjectRef<engine::Image> imgNextRole;
  engine::ObjectRef<engine::Text> txtNextCoin;
  engine::ObjectRef<engine::Image> imgDayLast;
  engine::ObjectRef<engine::Image> imgLastRoleBG;
  engine::ObjectRef<engine::Image> imgLastRole;
  engine::ObjectRef<engine::Text> txtLastCoin;

  // Moves the calendar on, then shows the day, its neighbours and the buttons.
  void Init();
  // The take button while today's reward is open, the taken mark once it is taken.
  void CheckGeted();
  // One slot: the reward-kind picture, and the role's head or the coins.
  static void InitDay(engine::Image* imgDay, engine::Image* imgRoleBG, engine::Image* imgRole, engine::Text* txtCoin,
                      const IODataSettingDayCheck& entry);

  void onBtnCheckClick();
  void onBtnCloseClick();

  void Awake() override;
  void OnEnable() override { Init(); }

 private:
  // Where the scene puts the three slots across the card.
  float lastX_ = 0, curX_ = 0, nextX_ = 0;
  void PlaceSlots(int day);
};

}  // namespace game
