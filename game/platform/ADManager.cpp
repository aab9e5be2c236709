#include "game/platform/ADManager.h"

#include "game/platform/HostName.h"
#include "game/platform/host233/MetaManager.h"
#include "game/platform/quickgame/OVManager.h"
#include "game/platform/wechat/WXManager.h"

namespace game {

void ADManager::ShowReward(std::function<void()> callback) {
  const std::string host = CurrentPlatformType();
  if (host == "Wechat")
    WXManager::ShowReward(std::move(callback));
  else if (host == "OPPO" || host == "VIVO")
    OVManager::ShowReward(std::move(callback));
  else if (host == "233")
    MetaManager::ShowReward(std::move(callback));
}

bool ADManager::HasRewardedVideo() {
  const std::string host = CurrentPlatformType();
  return host == "Wechat" || host == "OPPO" || host == "VIVO" || host == "233";
}

}  // namespace game
