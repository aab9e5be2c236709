#pragma once
// The WeChat adapter. The native side starts the host kit, binds the WeChat scripts to the
// manager and its advert behaviours, forwards the host's show/hide events and the advert
// requests to named script functions, and keeps the pending reward until the script reports
// the video watched to the end or closed early. Which adverts exist and when they appear is
// the scripts' business.
#include <array>
#include <functional>
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

// What the banner and the custom placements share: the "show-hide" placement, the advert
// shown for a moment at a panel's request. Their script functions are named after the
// advert: "showHide<advert>", "showHide<advert>Show", "showHide<advert>Hide" and
// "clearShowHide<advert>", each called with the empty text.
class WXADShowHide : public LuaBehaviourHttp {
 public:
  void showHide() { Call(kShowHide); }
  void showHideShow() { Call(kShow); }
  void showHideHide() { Call(kHide); }
  void clearShowHide() { Call(kClear); }

 protected:
  explicit WXADShowHide(const std::string& advert);
  void FetchShowHide();

 private:
  enum Which { kShowHide, kShow, kHide, kClear };
  void Call(Which which) const;
  std::array<std::string, 4> names_;
  std::array<engine::LuaFunction, 4> functions_;
};

// The banner: every operation forwards to its script function with the empty text.
class WXADBanner : public WXADShowHide {
 public:
  WXADBanner() : WXADShowHide("Banner") {}
  engine::LuaFunction initAdLua;
  engine::LuaFunction showBannerLua;
  engine::LuaFunction hideBannerLua;

  void initAD();
  void showBanner();
  void hideBanner();

 protected:
  void BindFunc() override;
};

// One custom (native template) placement; `adtype` tells the script which one it is.
class WXADCus : public WXADShowHide {
 public:
  WXADCus() : WXADShowHide("Grid") {}
  std::string adtype;
  engine::LuaFunction initCustomAdLua;
  engine::LuaFunction showGridLua;
  engine::LuaFunction hideGridLua;

  void initCustomAd();
  void showGrid(bool ifloadshow, std::string ifshowgoName);
  void hideGrid();

 protected:
  void BindFunc() override;
};

// The interstitial.
class WXADIns : public LuaBehaviourHttp {
 public:
  engine::LuaFunction initAdLua;
  engine::LuaFunction showInterAdLua;

  void initAD();
  void showInterAd();

 protected:
  void BindFunc() override;
};

// The rewarded video: forwards the show to the script, and the script's reports to WXManager.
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
  // The manager on the scene object "WXManager" (cached, found again when its object is
  // gone); null when there is no such object, which is a normal state outside WeChat builds.
  static WXManager* Instance();

  bool ShowDEBUG = false;
  engine::ObjectRef<game::WXADBanner> WXADBanner;
  engine::ObjectRef<WXADCus> WXCusAll;
  engine::ObjectRef<WXADCus> WXCusSingle;
  engine::ObjectRef<WXADCus> WXCusDuiLian;
  engine::ObjectRef<WXADCus> WXCusGame;
  engine::ObjectRef<WXADRewar> WXADReward;
  engine::ObjectRef<game::WXADIns> WXADIns;
  std::function<void()> actionFinish;
  engine::LuaFunction OnShowLua;
  engine::LuaFunction OnHideLua;
  bool isOnHideShow = false;
  std::function<void()> rewardCallBack;
  engine::LuaFunction CanTouchLua;

  // Keeps the object across scene loads and starts the host kit; InitFinished follows with
  // the kit's code, and `finish` runs at its end.
  void InitWX(std::function<void()> finish);
  void InitFinished(int value);

  // The host's show and hide events; repeated shows without a hide reach the script once.
  void OnShow(const std::string& result);
  void OnHide(const std::string& result);
  // The script's touch gate; false when the script gives no bool.
  bool CanTouch();

  // Without a "WXManager" object the reward is paid at once; otherwise it waits for the video.
  static void ShowReward(std::function<void()> callback);
  void OnRewardFinished();
  void OnCloseVideo();

  // The vibrations as scripts ask for them (Vibration::Short and Long, for whichever host this
  // is); WeChat's own way of vibrating is registered with Vibration by this adapter.
  static void VirbShort();
  static void VirbLong();

  // The boot chain's WeChat step: InitWX on the manager, or, when the scene has no
  // "WXManager" object, a logged error and `done` at once so the start still reaches the menu.
  static void StartFromBoot(std::function<void()> done);

 protected:
  void BindFunc() override;
  void OffFunc() override;

 private:
  void Subscribe();
  int showSubscription_ = 0;
  int hideSubscription_ = 0;
};

}  // namespace game
