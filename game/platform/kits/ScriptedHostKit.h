#pragma once
// A host kit for tests: each rewarded video plays the outcome the test chose for it, and every
// request is recorded.
#include <deque>
#include <string>
#include <vector>

#include "game/platform/kits/HostKit.h"

namespace game {

enum class AdOutcome { Pending, Shown, Finished, ClosedEarly, Failed };

class ScriptedHostKit : public HostKit {
 public:
  int version = -1;
  // Outcomes of the next videos, in order; a video without one stays pending.
  std::deque<AdOutcome> outcomes;
  std::vector<std::string> requests;  // "video:<unit>", "notice", "vibrate:short|long", "shortcut:<prompt>"
  // Videos left pending, to be played later by Play.
  std::vector<RewardedVideoEvents> pending;

  int PlatformVersion() const override { return version; }
  void ShowRewardedVideo(const std::string& unitId, RewardedVideoEvents events) override;
  void ShowAdNotReadyNotice() override { requests.push_back("notice"); }
  void Vibrate(bool isLong) override { requests.push_back(isLong ? "vibrate:long" : "vibrate:short"); }
  bool shortcutInstalled = false;
  void HasShortcutInstalled(std::function<void(bool)> answer) override { answer(shortcutInstalled); }
  void InstallShortcut(const std::string& prompt) override { requests.push_back("shortcut:" + prompt); }
  // Plays an outcome on a pending video.
  static void Play(const RewardedVideoEvents& events, AdOutcome outcome);
};

}  // namespace game
