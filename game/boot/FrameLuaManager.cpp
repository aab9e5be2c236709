#include "game/boot/FrameLuaManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/crypto/Signature.h"
#include "engine/log/Log.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/Code4927.h"
#include "game/boot/FrameInit.h"
#include "game/boot/RemoteText.h"

namespace game {

ARENA_COMPONENT(FrameLuaManager) {
  type.Field("LoadLuaNames", &FrameLuaManager::LoadLuaNames);
  type.Field("ScriptPublicKey", &FrameLuaManager::ScriptPublicKey);
}

namespace {
std::string FrameLuaManagerPlatform() {
  FrameInit* init = FrameInit::Instance();
  return init ? init->PlatformType : BuildSettings::Current().PlatformType();
}
}  // namespace

FrameLuaManager* FrameLuaManager::Instance() {
  static engine::SceneSingleton<FrameLuaManager> lookup("Main");
  return lookup.Get();
}

void FrameLuaManager::Awake() {
  // Values given to the build (command line or settings file) win over the scene's.
  const BuildSettings& settings = BuildSettings::Current();
  if (settings.IsGiven("LoadLuaNames")) LoadLuaNames = settings.LoadLuaNames();
  if (settings.IsGiven("ScriptPublicKey")) ScriptPublicKey = settings.Get("ScriptPublicKey");
}

std::string FrameLuaManager::ScriptFolder(const std::string& platformType, const std::string& serverPath) {
  if (platformType == "Wechat" || platformType == "QQ") return serverPath + "FrameLuaCode/Horizontal/";
  if (platformType == "OPPO" || platformType == "VIVO") return serverPath + "FrameLuaCode/OV/";
  if (platformType == "233") return serverPath + "FrameLuaCode/233/";
  return "";
}

std::vector<std::string> FrameLuaManager::HostScriptNames(const std::string& platformType) {
  // Every host binds the timer, the start and end panels and the trap panels; WeChat adds its
  // adapter and advert placements. QQ takes WeChat's folder but none of its host services.
  std::vector<std::string> names = {"LuaTimerTicker", "UIStartPanel", "UIEndPanel", "UITrapPanel"};
  if (platformType == "Wechat")
    names.insert(names.end(), {"WXManager", "WXADRewar", "WXADBanner", "WXADIns", "WXADCus"});
  else if (ScriptFolder(platformType, "").empty())
    names.clear();
  return names;
}

void FrameLuaManager::SwitchPlatForm() { HttpPath = ScriptFolder(FrameLuaManagerPlatform(), FrameInit::ServerPath); }

void FrameLuaManager::PrepareLoad() {
  SwitchPlatForm();
  if (LoadLuaNames.empty() && !BuildSettings::Current().IsGiven("LoadLuaNames"))
    LoadLuaNames = HostScriptNames(FrameLuaManagerPlatform());
}

void FrameLuaManager::Load(std::function<void()> actionFinish) {
  PrepareLoad();
  StartRoutine(LoadLogic(std::move(actionFinish)));
}

void FrameLuaManager::Prefetch(RemoteTextPrefetch& downloads) {
  PrepareLoad();
  const std::string platform = FrameLuaManagerPlatform();
  for (const std::string& name : LoadLuaNames) {
    const std::string url = HttpPath + name + ".lua.txt";
    downloads.Start(platform, url);
    downloads.Start(platform, url + ".sig");
  }
}

const std::string* FrameLuaManager::GetLua(const std::string& Name) const {
  auto it = Scripts.find(Name);
  return it == Scripts.end() ? nullptr : &it->second;
}

engine::Routine FrameLuaManager::LoadLogic(std::function<void()> actionFinish) {
  const std::string platform = FrameLuaManagerPlatform();
  const std::vector<std::string> names = LoadLuaNames;
  // Each script and then its signature, asked for together when they were fetched ahead; all
  // of them are waited for at once, then checked in the list's order.
  std::vector<RemoteText> files;
  for (const std::string& name : names) {
    const std::string url = HttpPath + name + ".lua.txt";
    files.push_back(FrameInit::Fetch(platform, url));
    files.push_back(FrameInit::Fetch(platform, url + ".sig"));
  }
  if (!AllDone(files)) co_await WaitForAll(files);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string url = HttpPath + name + ".lua.txt";
    const RemoteText& script = files[2 * i];
    const RemoteText& signature = files[2 * i + 1];
    if (!script.ok()) {
      if (script.reportsFailures()) engine::Log::Warning(script.error());
      continue;
    }
    // The signature covers the file exactly as the server holds it.
    if (!signature.ok()) {
      engine::Log::Error(engine::Str("Script ", name, " is not loaded: its signature ", url,
                                     ".sig could not be fetched (", signature.error(), ")"));
      continue;
    }
    if (ScriptPublicKey.empty()) {
      engine::Log::Error(engine::Str("Script ", name, " is not loaded: the build has no ScriptPublicKey to verify it"));
      continue;
    }
    if (!engine::VerifySignature(ScriptPublicKey, script.text(), signature.text())) {
      engine::Log::Error(engine::Str("Script ", name, " is not loaded: its signature does not verify (", url, ")"));
      continue;
    }
    Scripts[name] = Code4927::scode(script.text());
  }
  if (actionFinish) actionFinish();
}

}  // namespace game
