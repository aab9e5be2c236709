#include "game/platform/kits/ScriptedHostKit.h"

namespace game {

void ScriptedHostKit::ShowRewardedVideo(const std::string& unitId, RewardedVideoEvents events) {
  requests.push_back("video:" + unitId);
  AdOutcome outcome = AdOutcome::Pending;
  if (!outcomes.empty()) {
    outcome = outcomes.front();
    outcomes.pop_front();
  }
  if (outcome == AdOutcome::Pending)
    pending.push_back(std::move(events));
  else
    Play(events, outcome);
}

void ScriptedHostKit::Play(const RewardedVideoEvents& events, AdOutcome outcome) {
  if (outcome == AdOutcome::Failed) {
    if (events.onError) events.onError("no fill");
    return;
  }
  if (events.onShown) events.onShown();
  if (outcome == AdOutcome::Shown) return;
  if (events.onClose) events.onClose(outcome == AdOutcome::Finished);
}

}  // namespace game
