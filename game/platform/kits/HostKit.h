#pragma once
// The host kits the adapters talk to: one interface for the WeChat, quick-game (OPPO/VIVO) and
// 233 advert and device services. The process has one kit, the desktop simulator unless a test
// installs the scripted fake.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// What happened to one rewarded video, as the host reports it.
struct RewardedVideoEvents {
  std::function<void()> onShown;                          // the video started to show
  std::function<void(bool isEnded)> onClose;              // closed; isEnded when watched to the end
  std::function<void(const std::string& error)> onError;  // could not be shown
};

class HostKit {
 public:
  virtual ~HostKit() = default;
  // The host's platform version; -1 before the host has reported one.
  virtual int PlatformVersion() const = 0;
  virtual void ShowRewardedVideo(const std::string& unitId, RewardedVideoEvents events) = 0;
  virtual void ShowAdNotReadyNotice() = 0;
  virtual void Vibrate(bool isLong) = 0;
  // Home-screen shortcut: the answer comes to `answer`; Install shows the host's prompt.
  virtual void HasShortcutInstalled(std::function<void(bool)> answer) = 0;
  virtual void InstallShortcut(const std::string& prompt) = 0;
};

HostKit& CurrentHostKit();
// Installs a kit for the process (null brings back the desktop simulator).
void SetHostKit(std::unique_ptr<HostKit> kit);

}  // namespace game
