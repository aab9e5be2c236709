#pragma once
// The boot object on "Main": which host this build runs in and where its configuration
// server is. It keeps "Main" across scene loads and, in its first frame, starts the start-up
// chain: scripts, then the remote configuration, sound, the host's services and the menu.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/boot/RemoteText.h"

namespace game {

// Where the platform services join the start-up chain. Each is empty until the service or the
// adapter of that host registers itself; an empty step is skipped (and the chain goes on where
// it would).
struct HostBootSteps {
  // The sound service, with the volumes and the effect interval of the settings document.
  std::function<void(float musicVolume, float effectVolume, float effectInterval)> startSound;
  std::function<void(const std::string& registration)> pushLoadingUI;  // OPPO/VIVO overlay
  std::function<void(int progress)> setLoadingProgress;                // OPPO/VIVO adapter
  std::function<void(std::function<void()> done)> initWechat;          // WeChat services
  // The mini-game's application id as the WeChat host reports it ("" when it reports none).
  std::function<std::string()> wechatAppId;
  std::function<void()> initOV;   // OPPO/VIVO adapter
  std::function<void()> init233;  // 233 adapter
};

class FrameInit : public engine::Component {
 public:
  // The boot object on "Main". Once the application has begun to quit it no longer searches
  // and gives only what is cached (null when that object is gone), so shutdown code does not
  // find a half-destroyed "Main" again.
  static FrameInit* Instance();

  // Set when the application quits.
  static bool isQuit;
  // The configuration server base URL, ending in "/"; every remote path is appended to it.
  static std::string ServerPath;
  static HostBootSteps& HostSteps();

  static constexpr const char* kDefaultPlatformType = "Wechat";
  // "Wechat", "OPPO", "VIVO", "QQ" or "233"; set per build in the scene.
  std::string PlatformType = kDefaultPlatformType;

  void SetLoadingProgrees(int progress);

  // A file the start-up chain downloads: the answer to the GET its first frame started ahead
  // for it, or a new GET when there was none (or "Main" is gone).
  static RemoteText Fetch(const std::string& platformType, const std::string& url);

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

 private:
  void LoadAddresBundle();
  void LoadLuaFinish();
  void LoadCosFinish();
  void LoadWXFinish();
  void StartSound();

  RemoteTextPrefetch prefetched_;
};

}  // namespace game
