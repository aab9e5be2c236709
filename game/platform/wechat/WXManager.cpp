#include "game/platform/wechat/WXManager.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/HostEvents.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/platform/HostName.h"
#include "game/platform/Vibration.h"
#include "game/platform/kits/HostKit.h"

namespace game {

ARENA_COMPONENT(WXManager) {
  type.Base<LuaBehaviourHttp>();
  type.Field("ShowDEBUG", &WXManager::ShowDEBUG);
  type.Field("WXADBanner", &WXManager::WXADBanner);
  type.Field("WXCusAll", &WXManager::WXCusAll);
  type.Field("WXCusSingle", &WXManager::WXCusSingle);
  type.Field("WXCusDuiLian", &WXManager::WXCusDuiLian);
  type.Field("WXCusGame", &WXManager::WXCusGame);
  type.Field("WXADReward", &WXManager::WXADReward);
  type.Field("WXADIns", &WXManager::WXADIns);
}
ARENA_COMPONENT(WXADShowHide) { type.Base<LuaBehaviourHttp>(); }
ARENA_COMPONENT(WXADBanner) { type.Base<WXADShowHide>(); }
ARENA_COMPONENT(WXADCus) {
  type.Base<WXADShowHide>();
  type.Field("adtype", &WXADCus::adtype);
}
ARENA_COMPONENT(WXADIns) { type.Base<LuaBehaviourHttp>(); }
ARENA_COMPONENT(WXADRewar) { type.Base<LuaBehaviourHttp>(); }

// What the scripts reach of the adapter: the vibrations, the touch gate, the behaviours held
// by the manager (its serialised fields) and their show/hide operations, and the rewarded
// video's two reports.
ARENA_LUA_CLASS(WXManager, "WXManager") {
  cls.Static("Instance", &WXManager::Instance)
      .Static("VirbShort", &WXManager::VirbShort)
      .Static("VirbLong", &WXManager::VirbLong)
      .Method("CanTouch", &WXManager::CanTouch);
}
ARENA_LUA_CLASS(WXADShowHide, "WXADShowHide") {
  cls.Method("showHide", &WXADShowHide::showHide)
      .Method("showHideShow", &WXADShowHide::showHideShow)
      .Method("showHideHide", &WXADShowHide::showHideHide)
      .Method("clearShowHide", &WXADShowHide::clearShowHide);
}
ARENA_LUA_CLASS(WXADBanner, "WXADBanner") {
  cls.Method("showBanner", &WXADBanner::showBanner).Method("hideBanner", &WXADBanner::hideBanner);
}
ARENA_LUA_CLASS(WXADCus, "WXADCus") {
  cls.Method("showGrid", &WXADCus::showGrid).Method("hideGrid", &WXADCus::hideGrid);
}
ARENA_LUA_CLASS(WXADIns, "WXADIns") { cls.Method("showInterAd", &WXADIns::showInterAd); }
ARENA_LUA_CLASS(WXADRewar, "WXADRewar") {
  cls.Method("showvidesAd", &WXADRewar::showvidesAd)
      .Static("OnRewardFinished", &WXADRewar::OnRewardFinished)
      .Static("OnCloseVideo", &WXADRewar::OnCloseVideo);
}

// The WeChat host kit as the host offers it to script code, over the process's host kit:
//   WXKit.CreateAd(kind, unitId, { onShown = f, onClose = f(isEnded), onLoad = f }) -> handle
//   WXKit.ShowAd(handle, onError(message)), WXKit.DestroyAd(handle)
//   WXKit.ShowInterstitial(unitId, { onClose = f, onError = f(message) })
//   WXKit.VibrateShort(), WXKit.VibrateLong(), WXKit.AppId()
// Kinds are "video", "banner", "custom" and "interstitial". A handle of 0 is no advert.
namespace {
struct WXKitScripts {};

engine::LuaFunction Handler(const engine::LuaTable& handlers, const char* name) {
  if (!handlers) return {};
  return handlers.Get<engine::LuaFunction>(name).value_or(engine::LuaFunction{});
}

// A failure the script did not ask to hear about still shows in the log.
std::function<void(const std::string&)> ScriptErrorHandler(const char* what, engine::LuaFunction onError) {
  return [what, onError](const std::string& error) {
    engine::Log::Warning(std::string("WXKit: ") + what + " could not be shown: " + error);
    if (onError) onError.Call(error);
  };
}

// The script's handlers as the kit's events; a failure comes to the show's error handler.
AdEvents ScriptAdEvents(const engine::LuaTable& handlers) {
  AdEvents events;
  if (auto f = Handler(handlers, "onShown")) events.onShown = [f] { f.Call(); };
  if (auto f = Handler(handlers, "onClose")) events.onClose = [f](bool isEnded) { f.Call(isEnded); };
  if (auto f = Handler(handlers, "onLoad")) events.onLoad = [f] { f.Call(); };
  return events;
}

int CreateScriptAd(const std::string& kind, const std::string& unitId, engine::LuaTable handlers) {
  for (AdKind k : {AdKind::Video, AdKind::Banner, AdKind::Custom, AdKind::Interstitial})
    if (kind == AdKindName(k)) return CurrentHostKit().CreateAd(k, unitId, ScriptAdEvents(handlers));
  engine::Log::Error("WXKit.CreateAd: unknown advert kind \"" + kind +
                     "\" (expected video, banner, custom or interstitial); no advert made");
  return 0;
}

void ShowScriptInterstitial(const std::string& unitId, engine::LuaTable handlers) {
  AdEvents events = ScriptAdEvents(handlers);
  events.onError = ScriptErrorHandler("the interstitial", Handler(handlers, "onError"));
  CurrentHostKit().ShowInterstitialAd(unitId, std::move(events));
}

std::string AppId() {
  const COSDataManager* cos = COSDataManager::Instance();
  return cos ? cos->wxid : std::string();
}

}  // namespace

ARENA_LUA_CLASS(WXKitScripts, "WXKit") {
  cls.Static("CreateAd", &CreateScriptAd)
      .Static("ShowAd",
              [](int handle, engine::LuaFunction onError) {
                CurrentHostKit().ShowAd(handle, ScriptErrorHandler("the advert", std::move(onError)));
              })
      .Static("DestroyAd", [](int handle) { CurrentHostKit().DestroyAd(handle); })
      .Static("ShowInterstitial", &ShowScriptInterstitial)
      .Static("VibrateShort", [] { CurrentHostKit().Vibrate(false); })
      .Static("VibrateLong", [] { CurrentHostKit().Vibrate(true); })
      .Static("AppId", &AppId);
}

// The boot chain reaches the adapter through its WeChat step, filled here so the boot code
// does not depend on this folder.
[[maybe_unused]] static const bool wechatBootStepRegistered = [] {
  FrameInit::HostSteps().initWechat = &WXManager::StartFromBoot;
  FrameInit::HostSteps().wechatAppId = [] { return CurrentHostKit().AppId(); };
  return true;
}();

WXManager* WXManager::Instance() {
  static engine::SceneSingleton<WXManager> instance("WXManager");
  return instance.Get();
}

void WXManager::StartFromBoot(std::function<void()> done) {
  if (WXManager* manager = Instance()) {
    manager->InitWX(std::move(done));
    return;
  }
  engine::Log::Error(
      "WXManager: the scene has no \"WXManager\" object; the WeChat services and adverts are not started and the "
      "start goes on to the menu");
  if (done) done();
}

void WXManager::InitWX(std::function<void()> finish) {
  engine::Object::DontDestroyOnLoad(gameObject());
  actionFinish = std::move(finish);
  engine::ObjectRef<WXManager> self(this);
  CurrentHostKit().Start("", [self](int code) {
    if (self) self->InitFinished(code);
  });
}

void WXManager::InitFinished(int value) {
  if (ShowDEBUG) CurrentHostKit().ShowPerformanceOverlay();
  engine::Log::Info("WXManager: InitFinished " + std::to_string(value));
  Init();
  auto bind = [](LuaBehaviourHttp* behaviour, const char* field) {
    if (behaviour)
      behaviour->Init();
    else
      engine::Log::Error(std::string("WXManager: \"") + field + "\" is not set on the \"WXManager\" object; not bound");
  };
  bind(WXADBanner.get(), "WXADBanner");
  bind(WXCusAll.get(), "WXCusAll");
  bind(WXCusSingle.get(), "WXCusSingle");
  bind(WXCusDuiLian.get(), "WXCusDuiLian");
  bind(WXCusGame.get(), "WXCusGame");
  bind(WXADReward.get(), "WXADReward");
  bind(WXADIns.get(), "WXADIns");
  Subscribe();
  if (actionFinish) actionFinish();
}

void WXManager::Subscribe() {
  if (showSubscription_) return;
  auto& events = engine::Application::Current().GetOrAddService<engine::HostEvents>();
  engine::ObjectRef<WXManager> self(this);
  showSubscription_ = events.SubscribeShow([self] {
    if (self) self->OnShow("");
  });
  hideSubscription_ = events.SubscribeHide([self] {
    if (self) self->OnHide("");
  });
}

void WXManager::OffFunc() {
  if (!showSubscription_ || !engine::Application::HasCurrent()) return;
  if (auto* events = engine::Application::Current().GetService<engine::HostEvents>()) {
    events->Unsubscribe(showSubscription_);
    events->Unsubscribe(hideSubscription_);
  }
  showSubscription_ = hideSubscription_ = 0;
}

void WXManager::BindFunc() {
  OnShowLua = Fetch("OnShow");
  OnHideLua = Fetch("OnHide");
  CanTouchLua = Fetch("CanTouch");
}

void WXManager::OnShow(const std::string&) {
  if (isOnHideShow) return;
  isOnHideShow = true;
  Forward(OnShowLua, "OnShow", std::string());
}

void WXManager::OnHide(const std::string&) {
  isOnHideShow = false;
  Forward(OnHideLua, "OnHide", std::string());
}

bool WXManager::CanTouch() {
  engine::LuaResults results = Forward(CanTouchLua, "CanTouch", std::string());
  const bool* answer = results.values.empty() ? nullptr : results.values.front().AsBoolean();
  return answer && *answer;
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
  if (std::function<void()> pay = std::exchange(rewardCallBack, nullptr)) pay();
}

void WXManager::OnCloseVideo() {
  engine::Log::Error("OnCloseVideo");
  rewardCallBack = nullptr;
}

namespace {
[[maybe_unused]] const bool kWechatVibrates = (Vibration::SetForHost("Wechat",
                                                                     [](bool isLong) {
                                                                       if (WXManager::Instance())
                                                                         CurrentHostKit().Vibrate(isLong);
                                                                     }),
                                               true);
}  // namespace

void WXManager::VirbShort() { Vibration::Short(); }
void WXManager::VirbLong() { Vibration::Long(); }

WXADShowHide::WXADShowHide(const std::string& advert)
    : names_{"showHide" + advert, "showHide" + advert + "Show", "showHide" + advert + "Hide",
             "clearShowHide" + advert} {}

void WXADShowHide::FetchShowHide() {
  for (std::size_t i = 0; i < names_.size(); ++i) functions_[i] = Fetch(names_[i].c_str());
}

void WXADShowHide::Call(Which which) const { Forward(functions_[which], names_[which].c_str(), std::string()); }

void WXADBanner::BindFunc() {
  initAdLua = Fetch("initAd");
  showBannerLua = Fetch("showBanner");
  hideBannerLua = Fetch("hideBanner");
  FetchShowHide();
  initAD();
  engine::Log::Info("WXADBanner Inited");
}
void WXADBanner::initAD() { Forward(initAdLua, "initAd", std::string()); }
void WXADBanner::showBanner() { Forward(showBannerLua, "showBanner", std::string()); }
void WXADBanner::hideBanner() { Forward(hideBannerLua, "hideBanner", std::string()); }

void WXADCus::BindFunc() {
  initCustomAdLua = Fetch("initCustomAd");
  showGridLua = Fetch("showGrid");
  hideGridLua = Fetch("hideGrid");
  FetchShowHide();
  // The placements may sit below the manager: the whole tree is kept.
  engine::Object::DontDestroyOnLoad(transform()->root()->gameObject());
  initCustomAd();
  engine::Log::Info("WXADCus" + adtype + " Inited");
}
void WXADCus::initCustomAd() { Forward(initCustomAdLua, "initCustomAd", adtype); }
void WXADCus::showGrid(bool ifloadshow, std::string ifshowgoName) {
  Forward(showGridLua, "showGrid", ifloadshow, ifshowgoName);
}
void WXADCus::hideGrid() { Forward(hideGridLua, "hideGrid", std::string()); }

void WXADIns::BindFunc() {
  initAdLua = Fetch("initAd");
  showInterAdLua = Fetch("showInterAd");
  initAD();
  engine::Log::Info("WXADIns Inited");
}
void WXADIns::initAD() { Forward(initAdLua, "initAd", std::string()); }
void WXADIns::showInterAd() { Forward(showInterAdLua, "showInterAd", std::string()); }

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
