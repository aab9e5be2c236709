#pragma once
// The kit of a package made for a host: every request goes to the host's own interface through
// the engine's host bridge, and the host's reports come back as the kit's events. Only in the web
// build; it is the process's kit when the page carries a host's adapter.
#include <string>

#include "game/platform/kits/HostKit.h"

namespace game {

class WebHostKit : public HostKit {
 public:
  void Start(const std::string& appKey, std::function<void(int)> done) override;
  int PlatformVersion() const override;
  std::string AppId() const override;
  void SetLoadingProgress(int progress) override;
  void ShowPerformanceOverlay() override;
  void ExitGame() override;
  void ShowVideoAd(const std::string& unitId, AdEvents events) override;
  void ShowInterstitialAd(const std::string& unitId, AdEvents events) override;
  int CreateAd(AdKind kind, const std::string& unitId, AdEvents events) override;
  void ShowAd(int ad, std::function<void(const std::string&)> onError) override;
  void LoadAd(int ad) override;
  void DestroyAd(int ad) override;
  void ShowAdNotReadyNotice() override;
  void Vibrate(bool isLong) override;
  void HasShortcutInstalled(std::function<void(bool)> answer) override;
  void InstallShortcut(const std::string& prompt) override;
  QuickGameStorage& Storage() override { return storage_; }

 private:
  // The host's storage holds text: an integer is written as its digits, and a value that is
  // no integer reads as unset, as the desktop's simulated host storage reads it.
  class HostStorage : public QuickGameStorage {
   public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
  };
  HostStorage storage_;
};

}  // namespace game
