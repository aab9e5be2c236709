#include "game/ui/match/UIIOStartCountImage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/Sound.h"
#include "game/ui/match/MatchWidgets.h"
#include "game/ui/match/UIIOGamePanel.h"

namespace game {

ARENA_COMPONENT(UIIOStartCountImage) { type.Field("imgStartCount", &UIIOStartCountImage::imgStartCount); }

void UIIOStartCountImage::StartCount() {
  gameObject()->SetActive(true);
  StartRoutine(Count());
}

engine::Routine UIIOStartCountImage::Count() {
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::StartCount) co_return;
  engine::ObjectRef<UIIOGamePanel> hud(UIIOGamePanel::Instance());
  if (hud) match_widgets::SetShown(hud->panelGaming, false);
  co_await engine::WaitForSeconds(0.2f);
  for (size_t i = 0; i < 4; ++i) {
    for (auto& img : imgStartCount) match_widgets::SetShown(img, false);
    if (i < imgStartCount.size()) match_widgets::SetShown(imgStartCount[i], true);
    IOToolSound::PlayEffect(i < 3 ? "IOTimeCount" : "IOTimeCountOver");
    co_await engine::WaitForSeconds(0.8f);
  }
  if (imgStartCount.size() > 3) match_widgets::SetShown(imgStartCount[3], false);
  if (IOManagerData::RoundData) IOManagerData::RoundData->GameState = IOGameState::Gaming;
  if (hud) match_widgets::SetShown(hud->panelGaming, true);
  gameObject()->SetActive(false);
}

}  // namespace game
