#pragma once
// The desktop stand-in for a phone host: adverts are overlays on screen (a video can be watched
// to the end or closed early, the others closed), and start-up, progress, vibration, shortcut
// and exit requests are logged and recorded (the latest of them, so a long session stays the
// same size). Notices and the vibration icon show under the game's interface.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/platform/kits/HostKit.h"

namespace game {

class DesktopHostKit : public HostKit {
 public:
  // The version and application id the simulated host reports (the build settings
  // "HostVersion" and "wxid"; -1 and empty: none).
  explicit DesktopHostKit(int version = -1, std::string appId = "") : version_(version), appId_(std::move(appId)) {}

  void Start(const std::string& appKey, std::function<void(int)> done) override;
  int PlatformVersion() const override { return version_; }
  std::string AppId() const override { return appId_; }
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
  void HasShortcutInstalled(std::function<void(bool)> answer) override { answer(shortcutInstalled_); }
  void InstallShortcut(const std::string& prompt) override;
  // Kept in the engine's key-value store apart from the game's own keys, so it lasts
  // between runs like a host's storage.
  QuickGameStorage& Storage() override { return storage_; }
  static constexpr std::size_t kKeptRequests = 256;
  // The requests made so far, in order: the last kKeptRequests of them.
  const std::deque<std::string>& requests() const { return requests_; }

 private:
  void Record(std::string request);
  // Shows a device request (shortcut, notice) on screen for a moment.
  void Note(const std::string& text);
  // Shows a vibration as a small icon for a moment.
  void Buzz(bool isLong);
  // Puts the advert on screen under `key`, replacing what was shown there.
  void Present(int key, AdKind kind, const std::string& unitId, AdEvents events);
  void Remove(int key);

  class SimulatedStorage : public QuickGameStorage {
   public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
  };

  int version_;
  std::string appId_;
  SimulatedStorage storage_;
  std::deque<std::string> requests_;
  bool shortcutInstalled_ = false;
  std::map<int, LastingAd> ads_;
  int nextAd_ = 1;
  // On-screen adverts by key: lasting adverts by handle, one-shot ones by kind (negative keys).
  std::map<int, engine::ObjectRef<engine::GameObject>> overlays_;
  engine::ObjectRef<engine::GameObject> buzz_;
};

}  // namespace game
