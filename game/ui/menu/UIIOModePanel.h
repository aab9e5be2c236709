#pragma once
// The mode panel ("IOModePanel" under "Canvas"): the player's record in the chosen mode, the
// division, the leaderboard of fifty rows, and the button that starts the search for a match.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

struct IODataRankPlayer;

class UIIOModePanel : public engine::Component {
 public:
  static constexpr int kRankRows = 50;
  // What the player reads when nothing answers the search for a match.
  static constexpr const char* kFindMatchFailed = "匹配失败，请稍后再试";

  static UIIOModePanel* Instance();

  engine::ObjectRef<engine::Text> txtCoin;
  engine::ObjectRef<engine::Button> btnBack;
  engine::ObjectRef<engine::Button> btnFindMatch;
  engine::ObjectRef<engine::Image> imgDiv;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  engine::ObjectRef<engine::Text> txtRecordMode;
  engine::ObjectRef<engine::Text> txtRecordCount;
  engine::ObjectRef<engine::Text> txtRecordWinPercent;
  engine::ObjectRef<engine::RectTransform> conRank;  // holds the leaderboard rows

  void onBtnBackClick();
  // Hides both buttons, taps the script-bound start button and slides the panel out.
  void onBtnFindMatchClick();

  // The record texts of mode number `mode`.
  void ShowRecord(int mode);
  // Row `rank` (0 the best) of the leaderboard, filled from `player`.
  static void FillRankRow(engine::GameObject* row, const IODataRankPlayer& player, int rank);
  // Win rate in whole percent, truncated; 0 before the first round.
  static int WinPercent(int wins, int rounds);

  void OnEnable() override;
  void Start() override;

 private:
  void BuildRank();
};

}  // namespace game
