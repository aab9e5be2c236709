#include "game/ui/match/UIIOReliveImage.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(UIIOReliveImage) {
  type.Field("txtReliveTime", &UIIOReliveImage::txtReliveTime);
  type.Field("imgBGShadow", &UIIOReliveImage::imgBGShadow);
  type.Field("DelayShowTime", &UIIOReliveImage::DelayShowTime);
}

void UIIOReliveImage::Relive(float timer) {
  UpdateReliveTimerText(timer);
  isShowing = true;
  DelayShowTimer = DelayShowTime;
  gameObject()->SetActive(true);
}

void UIIOReliveImage::UpdateReliveTimerText(float timer) {
  if (txtReliveTime) txtReliveTime->text = std::to_string(engine::Mathf::TruncToInt(timer));
}

void UIIOReliveImage::Hide() {
  if (imgBGShadow) imgBGShadow->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
  isShowing = false;
}

void UIIOReliveImage::FixedUpdate() {
  if (!isShowing || !IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return;
  if (DelayShowTimer > 0) {
    DelayShowTimer -= engine::Time::fixedDeltaTime();
  } else if (DelayShowTimer < 0) {
    if (imgBGShadow) imgBGShadow->gameObject()->SetActive(true);
    DelayShowTimer = 0;
  }
}

}  // namespace game
