#pragma once
// The message pop-up ("IOMessagePanel" under "Canvas"): announces coins, unlocks, upgrades
// and division changes, growing in, holding a moment and shrinking away. It also shows, once,
// what the storage facade has to tell the player (StorageNotice), on the first scene with it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/TypeMessage.h"

namespace game {

class UIIOMessagePanel : public engine::Component {
 public:
  // The panel of the current scene, hidden or not; null when the scene has none.
  static UIIOMessagePanel* Instance();

  engine::ObjectRef<engine::Text> txtMess;
  engine::ObjectRef<engine::Image> imgCoin;
  engine::ObjectRef<engine::Text> txtMessValue;
  engine::ObjectRef<engine::Image> imgDiv;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  engine::ObjectRef<engine::Text> txtRoleName;
  std::vector<engine::ObjectRef<engine::Image>> imgRoleStar;
  float tagetScale = -1;  // 1 growing, 0 shrinking, -1 idle
  float speed = 5;
  float waitTime = 0.4f;
  float waitTimer = 0;
  float minvalue = 0;
  float maxvalue = 1;
  // How far a role's level-up stands from the pop-up's usual place: over the head of the role
  // it levels up, which the middle of the screen would hide.
  engine::Vector2 roleUpgradeOffset;

  void ShowMessage(TypeMessage tm, int value, const std::string& rolename);
  // A line of text alone, in the headline.
  void ShowNotice(const std::string& text);

  // The last message shown, for whoever needs to read it back (tests, the script logic).
  TypeMessage lastKind = TypeMessage::Coin;
  int lastValue = 0;
  std::string lastText;
  std::string lastNotice;

  void FixedUpdate() override;

 private:
  engine::Vector2 usualAt_;
  bool usualAtKnown_ = false;
  // At the usual place, or above the role for its level-up.
  void PlaceFor(TypeMessage tm);
  // Shown and growing, every part hidden.
  void Open();
};

}  // namespace game
