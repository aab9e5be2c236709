#include "game/platform/quickgame/OVManager.h"

#include "engine/log/Log.h"
#include "game/platform/HostName.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/kits/HostKit.h"

namespace game {

namespace {
std::string AdId(const engine::Json& doc, const char* key) {
  if (!doc.is_object() || !doc.contains(key)) {
    engine::Log::Error(std::string("OVManager: the advert-id document has no \"") + key +
                       "\"; that advert is left out");
    return "";
  }
  const engine::Json& v = doc[key];
  return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

void OVManager::Init(const engine::Json& adIds) {
  ADIDReward = AdId(adIds, "Reward");
  ADIDBanner = AdId(adIds, "Banner");
  ADIDBoxPortal = AdId(adIds, "Box");
  ADIDCustom = AdId(adIds, "Custom");
}

bool OVManager::CheckVersionAPI(int oppoversion, int vivoversion) {
  int version = CurrentHostKit().PlatformVersion();
  if (version == -1) return true;
  const std::string host = CurrentPlatformType();
  if (host == "OPPO") return version >= oppoversion;
  if (host == "VIVO") return version >= vivoversion;
  return false;
}

void OVManager::ShowReward(std::function<void()> callback) {
  if (!CheckVersionAPI(1051, 1041)) return;
  if (ADIDReward.empty()) return;  // left out when the document had no id
  rewardCallBack = std::move(callback);
  AdEvents events;
  events.onClose = &OVManager::onRewardCloseAction;
  events.onError = &OVManager::onRewardErrorAction;
  CurrentHostKit().ShowVideoAd(ADIDReward, std::move(events));
}

void OVManager::onRewardCloseAction(bool isEnded) {
  if (!rewardCallBack) return;
  std::function<void()> pay = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  if (isEnded) pay();
}

void OVManager::onRewardErrorAction(const std::string& error) {
  engine::Log::Warning("OVManager: the rewarded video could not be shown: " + error);
  CurrentHostKit().ShowAdNotReadyNotice();
}

void OVManager::VibShort() {
  if (!CheckVersionAPI(1099, 1040)) return;
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance(); prefs && prefs->GetData("isOpenVib") == 1)
    CurrentHostKit().Vibrate(false);
}

void OVManager::InstallShortCut() {
  if (CheckVersionAPI(1040, 1041)) CurrentHostKit().HasShortcutInstalled(&OVManager::onHasShortcutInstalled);
}

void OVManager::onHasShortcutInstalled(bool installed) {
  engine::Log::Error(std::string("onHasShortcutInstalled") + (installed ? "True" : "False"));
  if (!installed) CurrentHostKit().InstallShortcut("添加到桌面吧！");
}

}  // namespace game
