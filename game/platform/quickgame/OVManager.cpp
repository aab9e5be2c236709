/*
 * Runs the adverts, storage, vibration, shortcut and loading notices of the OPPO and VIVO hosts
 * through the current host kit. The boot steps registered here first attach the host's storage and
 * show the overlay, then Init reads the unit ids, starts the kit and creates the adverts that are
 * shown on request later. Each advert is a static handle, 0 when there is none, and passes a
 * version gate before it is created or shown. The kit's close and error callbacks come back to
 * static handlers, which load or re-create the advert for the next show.
 */
#include "game/platform/quickgame/OVManager.h"

#include <memory>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/platform/HostName.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Vibration.h"
#include "game/platform/kits/HostKit.h"

namespace game {

// What the host's scripts may ask of the adapter.
ARENA_LUA_CLASS(OVManager, "OVManager") {
  // The two button functions are wrapped in lambdas that drop the object they return, so a script
  // gets nothing back from them.
  cls.Static("ShowBoxPortal", &OVManager::ShowBoxPortal)
      .Static("ShowCustom", &OVManager::ShowCustom)
      .Static("CreateBannerAD", &OVManager::CreateBannerAD)
      .Static("HideBanner", &OVManager::HideBanner)
      .Static("InstallShortCut", &OVManager::InstallShortCut)
      .Static("CreateBtnPrivate", [] { OVManager::CreateBtnPrivate(); })
      .Static("CreateBtnVib", [] { OVManager::CreateBtnVib(); });
}

namespace {

// The lowest host versions that offer each feature.
struct Gate {
  int oppo, vivo;
  bool Passes() const { return OVManager::CheckVersionAPI(oppo, vivo); }
};
// In each gate the OPPO minimum comes first, then the VIVO one. With {1051, 1041}, a reported
// version of 1045 passes on VIVO but not on OPPO.
constexpr Gate kRewardGate{1051, 1041};
constexpr Gate kBoxPortalGate{1076, 1020};
constexpr Gate kCustomGate{1094, 1091};
constexpr Gate kBannerGate{1051, 1031};
constexpr Gate kShortcutGate{1040, 1041};
constexpr Gate kVibrationGate{1099, 1040};

// Both kinds of vibration are short on these hosts.
[[maybe_unused]] const bool kQuickGameVibrates =
    (Vibration::SetForHost("OPPO", [](bool) { OVManager::VibShort(); }),
     Vibration::SetForHost("VIVO", [](bool) { OVManager::VibShort(); }), true);

// A unit id is text; a number is taken as its digits. Anything else (true, a list, an
// object, null) names no advert: it is reported like a missing id and the advert left out.
std::string OVManagerAdId(const engine::Json& doc, const char* key) {
  // The object test comes first, so a document of another shape, such as the default Json that
  // Init passes when none was loaded, is reported as a missing key.
  if (!doc.is_object() || !doc.contains(key)) {
    engine::Log::Error(std::string("OVManager: the advert-id document has no \"") + key +
                       "\"; that advert is left out");
    return "";
  }
  const engine::Json& id = doc[key];
  if (!id.is_string() && !id.is_number()) {
    engine::Log::Error(engine::Str("OVManager: the advert-id document's \"", key, "\" is ",
                                   id.is_null() ? "null" : engine::JsonKindName(id), " (", id.dump(),
                                   "), not a unit id; that advert is left out"));
    return "";
  }
  return COSDataManager::CovertJsonData(id).ToText();
}

// Destroys the advert behind `handle`, if any, and creates a new one in its place; an advert
// whose id was left out is not created.
void Recreate(int& handle, AdKind kind, const std::string& unitId, AdEvents events) {
  // This can run inside a callback of the very advert it destroys, as when a closed box portal is
  // replaced. A kit therefore must not rely on its stored record of an advert after calling back.
  HostKit& kit = CurrentHostKit();
  if (handle) kit.DestroyAd(handle);
  // With an empty id the handle becomes 0, which the show functions read as having nothing to
  // show.
  handle = unitId.empty() ? 0 : kit.CreateAd(kind, unitId, std::move(events));
}

// A template made under "Canvas"; null (logged) when there is no canvas or no template.
engine::GameObject* MakeUnderCanvas(const std::string& path) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas) {
    engine::Log::Warning("OVManager: there is no \"Canvas\" to put \"" + path + "\" under");
    return nullptr;
  }
  // An asset error ends here as a logged null, so a missing template costs one piece of the
  // interface and does not interrupt the caller.
  try {
    auto tpl = engine::Resources::Load<engine::Template>(path);
    return tpl ? engine::Object::Instantiate(*tpl, canvas->transform()) : nullptr;
  } catch (const engine::AssetError& e) {
    engine::Log::Error(std::string("OVManager: \"") + path + "\" cannot be made: " + e.what());
    return nullptr;
  }
}

// Null passes straight through, so the result of MakeUnderCanvas can be handed over unchecked. The
// position and scale given here replace the template's own; an object without a RectTransform is
// only scaled.
engine::GameObject* Place(engine::GameObject* go, engine::Vector2 anchoredPosition, engine::Vector3 scale) {
  if (!go) return nullptr;
  if (auto* rect = go->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(anchoredPosition);
  go->transform()->SetLocalScale(scale);
  return go;
}

// Over the whole canvas: anchors at its corners, no offsets.
engine::GameObject* Stretch(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* rect = go->GetComponent<engine::RectTransform>()) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
  }
  go->transform()->SetLocalScale({1, 1, 1});
  return go;
}

// The host's storage, reached through whichever kit is current.
class KitStorage : public QuickGameStorage {
 public:
  // The kit is looked up on every call and not held, so a storage attached once keeps working
  // after SetHostKit has destroyed the kit that was current then.
  int GetInt(const std::string& key, int defaultValue) override {
    return CurrentHostKit().Storage().GetInt(key, defaultValue);
  }
  void SetInt(const std::string& key, int value) override { CurrentHostKit().Storage().SetInt(key, value); }
  std::string GetString(const std::string& key, const std::string& defaultValue) override {
    return CurrentHostKit().Storage().GetString(key, defaultValue);
  }
  void SetString(const std::string& key, const std::string& value) override {
    CurrentHostKit().Storage().SetString(key, value);
  }
};

// A banner that fails again while its own re-creation is being shown is not tried once more
// then, so a host that refuses at once cannot send the adapter round in circles.
bool retryingBanner = false;

}  // namespace

OVManager* OVManager::Instance() {
  if (!instance) {
    engine::GameObject* go = engine::GameObject::Create("OVManager");
    instance.Reset(go->AddComponent<OVManager>());
    engine::Object::DontDestroyOnLoad(go);
  }
  return instance.get();
}

void OVManager::Init() {
  const COSDataManager* cos = COSDataManager::Instance();
  // Without a manager or a loaded document an empty one is used: each of the four ids is logged as
  // missing, the kit is still started, and no advert is created.
  Init(cos && cos->ADIDJsonData ? *cos->ADIDJsonData : engine::Json());
}

void OVManager::Init(const engine::Json& adIds) {
  Instance();
  ADIDReward = OVManagerAdId(adIds, "Reward");
  ADIDBanner = OVManagerAdId(adIds, "Banner");
  ADIDBoxPortal = OVManagerAdId(adIds, "Box");
  ADIDCustom = OVManagerAdId(adIds, "Custom");
  // The completion only logs a nonzero code. The adverts below are created as soon as Start
  // returns, whether or not the code has arrived. The banner is not among them, because
  // CreateBannerAD also shows it.
  CurrentHostKit().Start("", [](int code) {
    if (code != 0) engine::Log::Warning("OVManager: the quick-game host kit started with code " + std::to_string(code));
  });
  CreateRewardAD();
  CreateBoxProtalAd();
  CreateCustomAD();
}

void OVManager::Reset() {
  ADIDReward.clear();
  ADIDBanner.clear();
  ADIDBoxPortal.clear();
  ADIDCustom.clear();
  // The handles are dropped without DestroyAd, since they mean nothing to a new kit. To remove
  // adverts from a kit that stays installed, destroy them before calling this.
  ADReward = ADBanner = ADBoxPortal = ADCustom = 0;
  rewardCallBack = nullptr;
  retryingBanner = false;
}

// For the banner gate {1051, 1031}, version 1040 fails on OPPO and passes on VIVO, while -1 passes
// on both. Since the answer can change once a version is reported, callers ask again at each use
// and do not store it.
bool OVManager::CheckVersionAPI(int oppoversion, int vivoversion) {
  int version = CurrentHostKit().PlatformVersion();
  if (version == -1) return true;
  const std::string host = CurrentPlatformType();
  if (host == "OPPO") return version >= oppoversion;
  if (host == "VIVO") return version >= vivoversion;
  return false;
}

void OVManager::CreateRewardAD() {
  // When the gate fails the handle is left as it was, not set to 0.
  if (!kRewardGate.Passes()) return;
  AdEvents events;
  events.onClose = &OVManager::onRewardCloseAction;
  Recreate(ADReward, AdKind::Video, ADIDReward, std::move(events));
}

void OVManager::CreateBoxProtalAd() {
  if (!kBoxPortalGate.Passes()) return;
  AdEvents events;
  // Whether the portal was watched to the end has no meaning here, so the flag is dropped and any
  // close leads to a new portal.
  events.onClose = [](bool) { onBoxPortalCloseAction(); };
  Recreate(ADBoxPortal, AdKind::BoxPortal, ADIDBoxPortal, std::move(events));
}

void OVManager::CreateCustomAD() {
  if (!kCustomGate.Passes()) return;
  // Created without events, so a close is not noticed here; only a failed show re-creates this
  // advert.
  Recreate(ADCustom, AdKind::Custom, ADIDCustom, {});
}

void OVManager::CreateBannerAD() {
  if (!kBannerGate.Passes()) return;
  // The previous banner is destroyed first, so repeated calls leave at most one banner behind the
  // handle.
  Recreate(ADBanner, AdKind::Banner, ADIDBanner, {});
  if (ADBanner) CurrentHostKit().ShowAd(ADBanner, &OVManager::onBannerErrorAction);
}

void OVManager::HideBanner() {
  if (!kBannerGate.Passes() || !ADBanner) return;
  // The banner is destroyed, not kept hidden; showing one again takes a new CreateBannerAD call.
  CurrentHostKit().DestroyAd(ADBanner);
  ADBanner = 0;
}

void OVManager::ShowReward(std::function<void()> callback) {
  if (!kRewardGate.Passes()) return;
  // A second chance to create the video, for instance when the version gate did not pass during
  // Init but does now.
  if (!ADReward) CreateRewardAD();
  if (!ADReward) return;  // left out when the document had no id
  // Stored before the show, because a kit may report the close while ShowAd is still running. A
  // second call before that close replaces the first callback, which then never runs.
  rewardCallBack = std::move(callback);
  CurrentHostKit().ShowAd(ADReward, &OVManager::onRewardErrorAction);
}

void OVManager::ShowBoxPortal() {
  if (kBoxPortalGate.Passes() && ADBoxPortal) CurrentHostKit().ShowAd(ADBoxPortal, &OVManager::onBoxPortalErrorAction);
}

void OVManager::ShowCustom() {
  if (kCustomGate.Passes() && ADCustom) CurrentHostKit().ShowAd(ADCustom, &OVManager::onCustomErrorAction);
}

// The callback is taken out of its slot before it runs, so one that calls ShowReward again can
// store a new callback without losing it afterwards.
void OVManager::onRewardCloseAction(bool isEnded) {
  // The reward pays at most once: it leaves its slot whether or not the video was watched.
  if (std::function<void()> pay = std::exchange(rewardCallBack, nullptr); pay && isEnded) pay();
  // A closed video keeps its handle and is only loaded again, unlike the box portal, which is
  // created anew.
  if (ADReward) CurrentHostKit().LoadAd(ADReward);
}

void OVManager::onRewardErrorAction(const std::string& error) {
  engine::Log::Warning("OVManager: the rewarded video could not be shown: " + error);
  CurrentHostKit().ShowAdNotReadyNotice();
  // The new video is only created, not shown; the player has to ask for it again through
  // ShowReward.
  CreateRewardAD();
}

void OVManager::onBoxPortalCloseAction() { CreateBoxProtalAd(); }

void OVManager::onBoxPortalErrorAction(const std::string& error) {
  engine::Log::Warning("OVManager: the box portal could not be shown: " + error);
  CurrentHostKit().ShowAdNotReadyNotice();
  CreateBoxProtalAd();
}

void OVManager::onCustomErrorAction(const std::string& error) {
  engine::Log::Warning("OVManager: the custom advert could not be shown: " + error);
  CreateCustomAD();
}

// CreateBannerAD also shows the banner, so a host that refuses at once calls back in here before
// it returns. The first failure sets the flag and re-creates, the nested second one is logged and
// stops at the flag, and the flag is then cleared. A failure reported later gets a retry of its
// own.
void OVManager::onBannerErrorAction(const std::string& error) {
  engine::Log::Warning("OVManager: the banner could not be shown: " + error);
  if (retryingBanner) return;
  retryingBanner = true;
  CreateBannerAD();
  retryingBanner = false;
}

void OVManager::InstallShortCut() {
  // The kit may answer during this call or later; the prompt is requested from the handler, never
  // from here.
  if (kShortcutGate.Passes()) CurrentHostKit().HasShortcutInstalled(&OVManager::onHasShortcutInstalled);
}

void OVManager::onHasShortcutInstalled(bool installed) {
  engine::Log::Error(std::string("onHasShortcutInstalled") + (installed ? "True" : "False"));
  if (!installed) CurrentHostKit().InstallShortcut("添加到桌面吧！");
}

void OVManager::SetLoadingProgress(int progress) {
  if (CurrentPlatformType() == "OPPO") CurrentHostKit().SetLoadingProgress(progress);
}

// Vibrates only when the version gate passes, the preferences object exists and the switch is
// exactly 1; otherwise the request is dropped silently.
void OVManager::VibShort() {
  if (!kVibrationGate.Passes()) return;
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance(); prefs && prefs->GetData("isOpenVib") == 1)
    CurrentHostKit().Vibrate(false);
}

void OVManager::ExitApplication() { CurrentHostKit().ExitGame(); }

// The three pieces are made independently, so a missing badge or title does not keep the
// registration line from appearing. Without a canvas each one logs its own warning and nothing is
// shown.
void OVManager::PushLoadingUI(const std::string& rznumber) {
  Place(MakeUnderCanvas("OVPrefabs/imgYeadQue"), {110, -100}, {1.2f, 1.2f, 1});
  engine::GameObject* rz = Place(MakeUnderCanvas("OVPrefabs/txtRZ"), {0, -145}, {1, 1, 1});
  Place(MakeUnderCanvas("OVPrefabs/txtTitle"), {0, -60}, {1, 1, 1});
  if (!rz) return;
  auto* text = rz->GetComponentInChildren<engine::Text>(true);
  if (!text) {
    engine::Log::Error("OVManager: \"OVPrefabs/txtRZ\" has no text for the registration line");
    return;
  }
  text->text = "著作权人：" + BuildSettings::Current().Get("RegistrationHolder") + "\n" + "登记号：" + rznumber;
}

engine::GameObject* OVManager::CreatePirvatePanel() { return Stretch(MakeUnderCanvas("OVPrefabs/PrivatePanel")); }

engine::GameObject* OVManager::CreatePrivateTextPanel() {
  return Stretch(MakeUnderCanvas("OVPrefabs/PrivateTextPanel"));
}

engine::GameObject* OVManager::CreateBtnPrivate() {
  return Place(MakeUnderCanvas("OVPrefabs/btnPrivate"), {100, 30}, {1, 1, 1});
}

engine::GameObject* OVManager::CreateBtnVib() {
  return Place(MakeUnderCanvas("OVPrefabs/btnVib"), {100, 80}, {1, 1, 1});
}

// Only the route to the storage is set here; no kit is touched until a value is read or written.
// Values read before this call do not come through the host's storage.
void OVManager::AttachHostStorage() {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
    prefs->SetQuickGameStorage(std::make_shared<KitStorage>());
  else
    engine::Log::Error("OVManager: there is no storage facade on \"Main\" to give the host's storage to");
}

void OVManager::RegisterBootSteps() {
  HostBootSteps& steps = FrameInit::HostSteps();
  // The first OPPO/VIVO step of the boot, so the host's storage is in place before anything
  // is read or written.
  steps.pushLoadingUI = [](const std::string& registration) {
    AttachHostStorage();
    PushLoadingUI(registration);
  };
  steps.setLoadingProgress = [](int progress) { SetLoadingProgress(progress); };
  // Calls the overload without arguments, so the advert-id document is looked up when the step
  // runs, not when it is registered.
  steps.initOV = [] { Init(); };
}

namespace {
// Runs during static initialization, so nobody has to call the registration, but
// FrameInit::HostSteps must already be usable at that point.
[[maybe_unused]] const bool kBootStepsRegistered = [] {
  OVManager::RegisterBootSteps();
  return true;
}();
}  // namespace

// Clears the advert state only; the registered boot steps stay in place for the next start.
ARENA_PROCESS_RESET("the OPPO/VIVO adapter") { OVManager::Reset(); }

}  // namespace game
