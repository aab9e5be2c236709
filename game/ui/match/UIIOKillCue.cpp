#include "game/ui/match/UIIOKillCue.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/match/round/IODataRoundPlayer.h"
#include "game/platform/Sound.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/match/MatchWidgets.h"

namespace game {

ARENA_COMPONENT(UIIOKillCue) {
  type.Base<UIIOCueFade>();
  type.Field("imgKillCue", &UIIOKillCue::imgKillCue);
  type.Field("txtSelfName", &UIIOKillCue::txtSelfName);
  type.Field("txtTarName", &UIIOKillCue::txtTarName);
  type.Field("imgSelfRoleHead", &UIIOKillCue::imgSelfRoleHead);
  type.Field("imgTarRoleHead", &UIIOKillCue::imgTarRoleHead);
}

using match_widgets::SetShown;
using match_widgets::SetSprite;

void UIIOKillCue::Show(const IODataRoundPlayer& self, const IODataRoundPlayer& tar) {
  gameObject()->SetActive(true);
  showTimer = 1;
  SetShown(imgKillCue, true);
  // Two kills in a row earn the first badge; five or more the last.
  int badge = self.ComboKill >= 5 ? 3 : self.ComboKill - 2;
  if (badge < 0) {
    SetShown(imgKillCue, false);
  } else {
    IOToolSound::PlayEffect("IOKillC" + std::to_string(badge + 1));
    SetSprite(imgKillCue.get(), IOStaticRes::SprKillCue(), badge);
  }
  if (txtSelfName) txtSelfName->text = self.playerName;
  if (txtTarName) txtTarName->text = tar.playerName;
  SetSprite(imgSelfRoleHead.get(), IOStaticRes::SprRole(), self.roleIndex);
  SetSprite(imgTarRoleHead.get(), IOStaticRes::SprRole(), tar.roleIndex);
}

}  // namespace game
