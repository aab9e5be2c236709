#include "game/ui/match/UIIOMatchingPanel.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/Sound.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/match/UIIOMatchingItem.h"

namespace game {

ARENA_COMPONENT(UIIOMatchingPanel) { type.Field("imgRankBoard", &UIIOMatchingPanel::imgRankBoard); }

namespace {
constexpr float kCardPitch = 195;
}

UIIOMatchingPanel* UIIOMatchingPanel::Instance() {
  static engine::SceneSingleton<UIIOMatchingPanel> lookup("Canvas", "IOMatchingPanel");
  return lookup.Get();
}

void UIIOMatchingPanel::OnEnable() { StartRoutine(Matching()); }

engine::Routine UIIOMatchingPanel::Matching() {
  if (!IOManagerData::RoundData) {
    engine::Log::Error("UIIOMatchingPanel: no round was started (choose a mode first)");
    co_return;
  }
  IOManagerData::RandRoundPlayer();
  co_await engine::WaitForSeconds(0.2f);
  auto tpl = IOStaticRes::ImgMatchingItem();
  if (!tpl) {
    engine::Log::Error("UIIOMatchingPanel: the card template \"Prefab/UI/imgMatchingItem\" is missing");
    co_return;
  }
  std::vector<engine::ObjectRef<UIIOMatchingItem>> cards;
  const size_t count = IOManagerData::RoundData->roundPlayer.size();
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* card = Object::Instantiate(*tpl, imgRankBoard ? imgRankBoard->transform() : transform());
    card->transform()->SetLocalScale({1, 1, 1});
    // The board deals the cards side by side, centred.
    card->transform()->SetLocalPosition(
        {(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kCardPitch, 0, 0});
    cards.emplace_back(card->GetComponent<UIIOMatchingItem>());
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    if (cards[i]) cards[i]->Init(IOManagerData::RoundData->roundPlayer[i]);
    co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 0.3f));
  }
  IOToolSound::PlayEffect("IOMatch");
  co_await engine::WaitForSeconds(1.0f);
  IOActionFunc::InvokeMatchOver();
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadScene("Game");
}

}  // namespace game
