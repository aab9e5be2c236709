#pragma once
// The boot object on "Main": which host this build runs in and where its configuration
// server is. It keeps "Main" across scene loads. The start-up chain lives beside it.
#include <string>

#include "engine/core/Component.h"

namespace game {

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

  static constexpr const char* kDefaultPlatformType = "Wechat";
  // "Wechat", "OPPO", "VIVO", "QQ" or "233"; set per build in the scene.
  std::string PlatformType = kDefaultPlatformType;

  void Awake() override;
  void OnApplicationQuit() override;
};

}  // namespace game
