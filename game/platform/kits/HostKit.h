#pragma once
// The host kits the adapters talk to: one interface for the WeChat, quick-game (OPPO/VIVO) and
// 233 advert and device services. The process has one kit: the host's own in a package made for
// a host (kits/web/), else the desktop simulator, unless a test installs the scripted fake.
#include <functional>
#include <memory>
#include <string>

#include "game/platform/QuickGameStorage.h"

namespace game {

// The kinds of adverts the hosts offer. Videos may be rewarded (the host says whether it was
// watched to the end); the others are shown until closed or destroyed.
enum class AdKind { Video, Banner, BoxPortal, Custom, Interstitial };
const char* AdKindName(AdKind kind);

// What happened to one advert, as the host reports it. Any of these may be empty.
struct AdEvents {
  std::function<void()> onShown;                          // started to show
  std::function<void(bool isEnded)> onClose;              // closed; isEnded when a video was watched to the end
  std::function<void(const std::string& error)> onError;  // could not be shown
  std::function<void()> onLoad;                           // loaded and ready to show
};

// A lasting advert as a kit keeps it between its creation and its destruction.
struct LastingAd {
  AdKind kind;
  std::string unitId;
  AdEvents events;
};
// The line a kit records for `verb` on a lasting advert, e.g. "show:banner:<unit>".
std::string AdRequest(const char* verb, const LastingAd& ad);

class HostKit {
 public:
  virtual ~HostKit() = default;

  // Starts the host's services; `done` receives the host's code (0: ready). The 233 kit is
  // started with the game's application key; the others ignore it.
  virtual void Start(const std::string& appKey, std::function<void(int code)> done) = 0;
  // The host's platform version; -1 before the host has reported one.
  virtual int PlatformVersion() const = 0;
  // The running mini-game's application id, as the host's account information reports it;
  // empty when the host reports none.
  virtual std::string AppId() const = 0;
  // The host's own loading progress display, 0 to 100.
  virtual void SetLoadingProgress(int progress) = 0;
  virtual void ShowPerformanceOverlay() = 0;
  virtual void ExitGame() = 0;

  // One-shot adverts, shown at once: a video or an interstitial by unit id.
  virtual void ShowVideoAd(const std::string& unitId, AdEvents events) = 0;
  virtual void ShowInterstitialAd(const std::string& unitId, AdEvents events) = 0;

  // Lasting adverts: created with a unit id and their events, then shown (with a failure
  // handler per show), loaded again after a close, and destroyed. Handles start at 1; an
  // unknown or destroyed handle is logged and ignored.
  virtual int CreateAd(AdKind kind, const std::string& unitId, AdEvents events) = 0;
  virtual void ShowAd(int ad, std::function<void(const std::string& error)> onError) = 0;
  virtual void LoadAd(int ad) = 0;
  virtual void DestroyAd(int ad) = 0;

  virtual void ShowAdNotReadyNotice() = 0;
  virtual void Vibrate(bool isLong) = 0;
  // Home-screen shortcut: the answer comes to `answer`; Install shows the host's prompt.
  virtual void HasShortcutInstalled(std::function<void(bool)> answer) = 0;
  virtual void InstallShortcut(const std::string& prompt) = 0;
  // The quick-game hosts' own key-value storage (synchronous reads and writes by key).
  virtual QuickGameStorage& Storage() = 0;
};

HostKit& CurrentHostKit();
// Installs a kit for the process (null brings back the build's own: the host's, else the
// desktop simulator).
void SetHostKit(std::unique_ptr<HostKit> kit);
// How a build that can run in a host makes the kit that speaks to it: null when it finds no
// host around it. Set once, by the build's own kit, as it starts.
void SetHostKitMaker(std::function<std::unique_ptr<HostKit>()> maker);

}  // namespace game
