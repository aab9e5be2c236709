#pragma once
// The WeChat adapter: the rewarded video is the script's; the native side keeps the pending
// reward and receives the script's finished and closed reports.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

// The rewarded-video behaviour: forwards the show to the script, and its reports to WXManager.
class WXADRewar : public LuaBehaviourHttp {
 public:
  engine::LuaFunction initAdLua;
  engine::LuaFunction showVideoAdLua;
  void initAD();
  void showvidesAd();
  static void OnRewardFinished();
  static void OnCloseVideo();

 protected:
  void BindFunc() override;
};

class WXManager : public LuaBehaviourHttp {
 public:
  // The manager on the scene object "WXManager"; null when there is no such object.
  static WXManager* Instance();

  engine::ObjectRef<WXADRewar> WXADReward;
  std::function<void()> rewardCallBack;

  // Without a "WXManager" object the reward is paid at once; otherwise it waits for the video.
  static void ShowReward(std::function<void()> callback);
  void OnRewardFinished();
  void OnCloseVideo();
};

}  // namespace game
