#pragma once
// A host kit for tests: each advert shown plays the outcome the test chose for it, and every
// request is recorded.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/kits/HostKit.h"

namespace game {

enum class AdOutcome { Pending, Shown, Finished, ClosedEarly, Failed };

class ScriptedHostKit : public HostKit {
 public:
  int version = -1;
  // The application id the host reports.
  std::string appId;
  // The code Start hands to its completion.
  int startCode = 0;
  // Outcomes of the next adverts shown (of any kind), in order; one without an outcome stays pending.
  std::deque<AdOutcome> outcomes;
  // "start:<key>", "progress:<n>", "perf-overlay", "exit", "video:<unit>", "interstitial:<unit>",
  // "create:<kind>:<unit>", "show:<kind>:<unit>", "load:<kind>:<unit>", "destroy:<kind>:<unit>",
  // "notice", "vibrate:short|long", "shortcut:<prompt>"
  std::vector<std::string> requests;
  // Adverts left pending, to be played later by Play.
  std::vector<AdEvents> pending;
  bool shortcutInstalled = false;
  // The host's storage, in memory.
  FakeQuickGameStorage storage;

  void Start(const std::string& appKey, std::function<void(int)> done) override;
  int PlatformVersion() const override { return version; }
  std::string AppId() const override { return appId; }
  void SetLoadingProgress(int progress) override { requests.push_back("progress:" + std::to_string(progress)); }
  void ShowPerformanceOverlay() override { requests.push_back("perf-overlay"); }
  void ExitGame() override { requests.push_back("exit"); }
  void ShowVideoAd(const std::string& unitId, AdEvents events) override;
  void ShowInterstitialAd(const std::string& unitId, AdEvents events) override;
  int CreateAd(AdKind kind, const std::string& unitId, AdEvents events) override;
  void ShowAd(int ad, std::function<void(const std::string&)> onError) override;
  void LoadAd(int ad) override;
  void DestroyAd(int ad) override;
  void ShowAdNotReadyNotice() override { requests.push_back("notice"); }
  void Vibrate(bool isLong) override { requests.push_back(isLong ? "vibrate:long" : "vibrate:short"); }
  void HasShortcutInstalled(std::function<void(bool)> answer) override { answer(shortcutInstalled); }
  void InstallShortcut(const std::string& prompt) override { requests.push_back("shortcut:" + prompt); }
  QuickGameStorage& Storage() override { return storage; }

  // Installs a new scripted kit as the process's kit and returns it (owned by the process).
  static ScriptedHostKit* Install();
  // Plays an outcome on a pending advert.
  static void Play(const AdEvents& events, AdOutcome outcome);
  // The lasting adverts not destroyed, by handle.
  std::map<int, LastingAd> ads;

 private:
  void Present(AdEvents events);
  std::string Describe(const char* verb, int ad) const;
  int nextAd_ = 1;
};

}  // namespace game
