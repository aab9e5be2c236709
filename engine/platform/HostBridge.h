#pragma once
// The services of the host a package of the web build runs in (a mini-game's host, a quick
// game's, an app's web view), reached through the adapter the package carries: a JavaScript
// object that maps each operation onto that host's own interface. Every operation below is one
// call into the adapter; what the host reports later (an advert closed, an answer) comes back
// to the handlers given, on the main thread between frames, each handler run guarded.
//
// The web build only. A page without an adapter (the plain page in a browser) has no host:
// Present() is false there and the game keeps its desktop stand-in of the hosts.
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What the host reports about one advert. Any of these may be empty.
struct HostAdHandlers {
  std::function<void()> shown;                         // it started to show
  std::function<void(bool watchedToEnd)> closed;       // the player closed it
  std::function<void(const std::string& why)> failed;  // it could not be loaded or shown
  std::function<void()> loaded;                        // it is ready to show
};

class HostBridge {
 public:
  HostBridge() = delete;

  static bool Present();

  // Starts the host's services; `done` gets the host's code (0: ready).
  static void Start(const std::string& appKey, std::function<void(int code)> done);
  // The host's platform version, -1 when it reports none.
  static int PlatformVersion();
  // The running game's application id as the host's account information gives it; empty
  // when it gives none.
  static std::string AppId();
  static void SetLoadingProgress(int progress);
  static void ShowPerformanceOverlay();
  static void ExitGame();

  // A video or an interstitial shown at once by its unit id; its handlers are kept until it
  // closes or fails.
  static void ShowVideoAd(const std::string& unitId, HostAdHandlers handlers);
  static void ShowInterstitialAd(const std::string& unitId, HostAdHandlers handlers);
  // A lasting advert of `kind` ("video", "banner", "box", "custom" or "interstitial"), kept
  // until DestroyAd; the handle is the adapter's, from 1. A failure of one show goes to that
  // show's handler.
  static int CreateAd(const std::string& kind, const std::string& unitId, HostAdHandlers handlers);
  static void ShowAd(int ad, std::function<void(const std::string& why)> failed);
  static void LoadAd(int ad);
  static void DestroyAd(int ad);

  static void ShowAdNotReadyNotice();
  static void Vibrate(bool isLong);
  static void HasShortcutInstalled(std::function<void(bool installed)> answer);
  static void InstallShortcut(const std::string& prompt);

  // The host's own key-value storage, which holds text: nothing when the key holds none.
  static std::optional<std::string> Stored(const std::string& key);
  static void Store(const std::string& key, const std::string& value);
};

}  // namespace engine
