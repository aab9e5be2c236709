#include "game/platform/wechat/WXManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "game/platform/kits/HostKit.h"

namespace game {

ARENA_COMPONENT(WXManager) { type.Base<LuaBehaviourHttp>(); }
ARENA_COMPONENT(WXADRewar) { type.Base<LuaBehaviourHttp>(); }

ARENA_LUA_CLASS(WXADRewar, "WXADRewar") {
  cls.Base<LuaBehaviourHttp>()
      .Static("OnRewardFinished", &WXADRewar::OnRewardFinished)
      .Static("OnCloseVideo", &WXADRewar::OnCloseVideo);
}
ARENA_LUA_CLASS(WXManager, "WXManager") { cls.Base<LuaBehaviourHttp>(); }

// The WeChat host kit as the host offers it to script code: the scripts create their rewarded
// video and show it; its close comes back to the script with the watched-to-the-end flag.
namespace {
struct WXKitScripts {
  struct Rewarded {
    std::string unitId;
    engine::LuaFunction onClose;
  };
  static std::vector<Rewarded>& Ads() {
    static std::vector<Rewarded> ads;
    return ads;
  }
  static int CreateRewarded(std::string unitId, engine::LuaFunction onClose) {
    Ads().push_back({std::move(unitId), std::move(onClose)});
    return static_cast<int>(Ads().size());
  }
  static void ShowAd(int handle) {
    if (handle < 1 || handle > static_cast<int>(Ads().size())) {
      engine::Log::Error("WXKit.ShowAd: no advert " + std::to_string(handle));
      return;
    }
    const Rewarded& ad = Ads()[handle - 1];
    engine::LuaFunction onClose = ad.onClose;
    AdEvents events;
    events.onClose = [onClose](bool isEnded) { onClose.Call(isEnded); };
    events.onError = [onClose](const std::string& error) {
      engine::Log::Warning("WXKit: the rewarded video could not be shown: " + error);
      onClose.Call(false);
    };
    CurrentHostKit().ShowVideoAd(ad.unitId, std::move(events));
  }
};
}  // namespace
ARENA_LUA_CLASS(WXKitScripts, "WXKit") {
  cls.Static("CreateRewarded", &WXKitScripts::CreateRewarded).Static("ShowAd", &WXKitScripts::ShowAd);
}

WXManager* WXManager::Instance() {
  // Absence is normal here, so no cached lookup: the object may come and go.
  engine::GameObject* go = engine::GameObject::Find("WXManager");
  return go ? go->GetComponent<WXManager>() : nullptr;
}

void WXManager::ShowReward(std::function<void()> callback) {
  WXManager* manager = Instance();
  if (!manager) {
    if (callback) callback();
    return;
  }
  manager->rewardCallBack = std::move(callback);
  if (manager->WXADReward) manager->WXADReward->showvidesAd();
}

void WXManager::OnRewardFinished() {
  engine::Log::Error("OnRewardFinished");
  if (!rewardCallBack) return;
  std::function<void()> pay = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  pay();
}

void WXManager::OnCloseVideo() {
  engine::Log::Error("OnCloseVideo");
  rewardCallBack = nullptr;
}

void WXADRewar::BindFunc() {
  initAdLua = Fetch("initAd");
  showVideoAdLua = Fetch("showVideoAd");
  initAD();
  engine::Log::Info("WXADRewar Inited");
}
void WXADRewar::initAD() { Forward(initAdLua, "initAd", std::string()); }
void WXADRewar::showvidesAd() { Forward(showVideoAdLua, "showVideoAd", std::string()); }

void WXADRewar::OnRewardFinished() {
  if (WXManager* m = WXManager::Instance()) m->OnRewardFinished();
}
void WXADRewar::OnCloseVideo() {
  if (WXManager* m = WXManager::Instance()) m->OnCloseVideo();
}

}  // namespace game
