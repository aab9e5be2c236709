#include "game/boot/FrameInit.h"

#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameLuaManager.h"
#include "game/boot/GameSceneManager.h"
#include "game/boot/LuaTimerTicker.h"
#include "game/boot/SoundSetting.h"
#include "game/boot/StartFailureNotice.h"

namespace game {

ARENA_COMPONENT(FrameInit) { type.Field("PlatformType", &FrameInit::PlatformType); }

bool FrameInit::isQuit = false;
std::string FrameInit::ServerPath;

namespace {
engine::SceneSingleton<FrameInit>& FrameInitLookup() {
  static engine::SceneSingleton<FrameInit> lookup("Main");
  return lookup;
}

void LoadStart() {
  if (GameSceneManager* scenes = GameSceneManager::Instance())
    scenes->LoadScene("Start");
  else
    engine::Log::Error("FrameInit: there is no GameSceneManager on \"Main\" to load \"Start\"");
}

bool IsOV(const std::string& host) { return host == "OPPO" || host == "VIVO"; }

// A "SoundSetting" value as a float; a missing or unreadable one is reported and the
// fallback used, so a thin settings document still starts with sound.
float SoundValue(const COSDataManager* cos, const char* key, float fallback) {
  const ConfigValue value = cos ? cos->GetTrapDataSe("SoundSetting", key) : ConfigValue{};
  if (std::optional<float> number = SoundSetting::Number(value)) return *number;
  engine::Log::Warning(engine::Str("Settings document: SoundSetting.", key, " is missing or not a number (\"",
                                   value.ToText(), "\"); using ", fallback));
  return fallback;
}
}  // namespace

FrameInit* FrameInit::Instance() {
  if (isQuit) return FrameInitLookup().Cached();
  return FrameInitLookup().Get();
}

HostBootSteps& FrameInit::HostSteps() {
  static HostBootSteps steps;
  return steps;
}

void FrameInit::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  // Values given to the build (command line or settings file) win over the scene's.
  const BuildSettings& settings = BuildSettings::Current();
  if (settings.IsGiven("PlatformType")) PlatformType = settings.PlatformType();
  if (settings.IsGiven("ServerPath")) ServerPath = settings.ServerPath();
}

void FrameInit::Start() {
  if (!FrameLuaManager::Instance() || !COSDataManager::Instance()) {
    engine::Log::Warning(
        "FrameInit: the start-up chain needs FrameLuaManager on \"Main\" and a \"COSDataManager\" object; it does not "
        "run");
    return;
  }
  // Every file of the chain is asked for now, together; each step still uses its own in turn.
  FrameLuaManager::Instance()->Prefetch(prefetched_);
  COSDataManager::Instance()->Prefetch(prefetched_);
  if (IsOV(PlatformType) && HostSteps().pushLoadingUI) HostSteps().pushLoadingUI(COSDataManager::Instance()->wxid);
  SetLoadingProgrees(0);
  LoadAddresBundle();
}

RemoteText FrameInit::Fetch(const std::string& platformType, const std::string& url) {
  FrameInit* init = Instance();
  if (!init) return RemoteText(platformType, url);
  return init->prefetched_.Take(platformType, url);
}

void FrameInit::SetLoadingProgrees(int progress) {
  if (IsOV(PlatformType) && HostSteps().setLoadingProgress) HostSteps().setLoadingProgress(progress);
}

void FrameInit::LoadAddresBundle() {
  FrameLuaManager::Instance()->Load([this] { LoadLuaFinish(); });
}

void FrameInit::LoadLuaFinish() {
  engine::Log::Info("FrameInit : Finished");
  SetLoadingProgrees(50);
  if (LuaTimerTicker* ticker = LuaTimerTicker::Instance())
    ticker->Init();
  else
    engine::Log::Warning("FrameInit: there is no \"LuaTimerTicker\" object; the scripts have no timer");
  // The configuration download outlives "Main" when the advert ids are missing, so its
  // completion finds the boot object again instead of holding on to this one.
  COSDataManager::Instance()->Load([] {
    if (FrameInit* init = Instance(); init && !init->gameObject()->IsDestroyPending()) init->LoadCosFinish();
  });
}

void FrameInit::StartSound() {
  const COSDataManager* cos = COSDataManager::Instance();
  float bg = SoundValue(cos, "BGMVolume", 1.0f);
  float ef = SoundValue(cos, "EFVolume", 1.0f);
  float efx = SoundValue(cos, "EFXTime", 0.2f);
  if (HostSteps().startSound) HostSteps().startSound(bg, ef, efx);
}

void FrameInit::LoadCosFinish() {
  SetLoadingProgrees(100);
  // A settings document the game cannot use ends the start here, on a notice that says so,
  // instead of on a menu that leads nowhere.
  if (const COSDataManager* cos = COSDataManager::Instance(); cos && !cos->TrapSettingFault.empty()) {
    StartFailureNotice::Show(cos->TrapSettingFault);
    return;
  }
  StartSound();
  HostBootSteps& steps = HostSteps();
  if (PlatformType == "Wechat") {
    if (steps.initWechat)
      steps.initWechat([] {
        if (FrameInit* init = Instance()) init->LoadWXFinish();
      });
    else
      LoadWXFinish();
  } else if (IsOV(PlatformType)) {
    if (steps.initOV) steps.initOV();
    LoadStart();
  } else if (PlatformType == "233") {
    if (steps.init233) steps.init233();
    LoadStart();
  } else {
    // "QQ" has no host services of its own; it goes to the menu like a host whose services
    // are ready, rather than staying on the first scene.
    LoadStart();
  }
}

void FrameInit::LoadWXFinish() { LoadStart(); }

void FrameInit::OnApplicationQuit() { isQuit = true; }

ARENA_PROCESS_RESET("the boot object's statics") {
  FrameInit::isQuit = false;
  FrameInit::ServerPath.clear();
}

}  // namespace game
