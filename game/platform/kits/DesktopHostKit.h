#pragma once
// The desktop stand-in for a phone host: a rewarded video is an overlay on screen with a
// "watch to the end" and a "close" button; vibration and notices are logged and recorded.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/platform/kits/HostKit.h"

namespace game {

class DesktopHostKit : public HostKit {
 public:
  // The version the simulated host reports (the build setting "HostVersion"; -1: none).
  explicit DesktopHostKit(int version = -1) : version_(version) {}
  int PlatformVersion() const override { return version_; }
  void ShowRewardedVideo(const std::string& unitId, RewardedVideoEvents events) override;
  void ShowAdNotReadyNotice() override;
  void Vibrate(bool isLong) override;
  void HasShortcutInstalled(std::function<void(bool)> answer) override { answer(shortcutInstalled_); }
  void InstallShortcut(const std::string& prompt) override;
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  int version_;
  std::vector<std::string> requests_;
  bool shortcutInstalled_ = false;
  engine::ObjectRef<engine::GameObject> overlay_;
};

}  // namespace game
