#pragma once
// The in-match HUD ("IOGamePanel" under "Canvas"): the human's life bar, kills and head, the
// attack and skill buttons, the countdown, revival, mode, kill and round-over cues and the
// floating numbers. The match controller drives it; its buttons and stick raise the match
// events only while the round is on and the human is standing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/common/UIIOTextFlyPanel.h"
#include "game/ui/match/UIIOKillCue.h"
#include "game/ui/match/UIIOModeText.h"
#include "game/ui/match/UIIONormalCue.h"
#include "game/ui/match/UIIOReliveImage.h"
#include "game/ui/match/UIIOStartCountImage.h"

namespace game {

class UIIOGamePanel : public engine::Component {
 public:
  // The HUD of the current scene, hidden or not; null when the scene has none.
  static UIIOGamePanel* Instance();

  engine::ObjectRef<engine::Image> imgHPBar;
  engine::ObjectRef<engine::Text> txtKillCount;
  engine::ObjectRef<engine::Image> imgRoleHead;
  engine::ObjectRef<engine::Button> btnAttack;
  engine::ObjectRef<engine::Button> btnSkill1;
  engine::ObjectRef<engine::Button> btnSkill2;
  engine::ObjectRef<engine::Image> imgSkill1;
  engine::ObjectRef<engine::Image> imgSkill2;
  engine::ObjectRef<engine::Image> imgSkill1Lock;
  engine::ObjectRef<engine::Image> imgSkill2Lock;
  engine::ObjectRef<engine::Text> txtSkill1ColdTime;
  engine::ObjectRef<engine::Text> txtSkill2ColdTime;
  engine::ObjectRef<engine::GameObject> panelGaming;
  engine::ObjectRef<UIIOStartCountImage> imgStartCount;
  engine::ObjectRef<UIIOReliveImage> imgRelive;
  engine::ObjectRef<UIIOModeText> imgModeText;
  engine::ObjectRef<UIIOKillCue> imgKillCue;
  engine::ObjectRef<UIIOTextFlyPanel> panelTextFly;
  engine::ObjectRef<UIIONormalCue> imgNormalCue;

  void UpdateHPBar(float lifepercent);
  void UpdateKillCount(int count);
  // The human has just used skill slot `skillIndex`: its cooldown shows, its icon greys.
  void UseSkill(int skillIndex, float timer);
  // Each step of a running cooldown; `finish` makes the skill ready again.
  void UpdateSkillCD(int skillIndex, float timer, bool finish);
  // The round-over cue, then the end scene 2.5 s later.
  void ShowRoundOver();

  void OnEnable() override;
  void Start() override;

  // Button handlers; each raises its match event only while the round is on and the human
  // is standing.
  void onBtnAttackClick();
  void onBtnSkill1Click();
  void onBtnSkill2Click();

  // True while the human's touches count: the round is Gaming and the human is not reviving.
  static bool AcceptsPlayerInput();

 private:
  struct SkillSlot {
    engine::Button* button;
    engine::Image* icon;
    engine::Image* lock;
    engine::Text* coldTime;
  };
  SkillSlot Slot(int skillIndex) const;
  engine::Routine RoundOver();
};

}  // namespace game
