#include "game/platform/ToolDataManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/BuildSettings.h"
#include "game/platform/HostName.h"

namespace game {

ARENA_COMPONENT(ToolDataManager) { type.Field("CheckCityHttpPath", &ToolDataManager::CheckCityHttpPath); }

ARENA_LUA_CLASS(ToolDataManager, "ToolDataManager") {
  cls.Static("GetCity", [] {
    ToolDataManager* m = ToolDataManager::Instance();
    return m ? m->GetCity() : std::string();
  });
}

ToolDataManager* ToolDataManager::Instance() {
  static engine::SceneSingleton<ToolDataManager> lookup("Main");
  return lookup.Get();
}

void ToolDataManager::Start() {
  if (CheckCityHttpPath.empty()) CheckCityHttpPath = BuildSettings::Current().Get("CheckCityHttpPath");
  if (CheckCityHttpPath.empty()) return;  // no lookup service configured for this build
  auto& http = engine::Application::Current().GetOrAddService<engine::HttpClient>();
  // WeChat takes the simple download, which reports nothing on failure; the others a web
  // request, whose failure is logged.
  if (CurrentPlatformType() == "Wechat") {
    http.Download(CheckCityHttpPath)->OnDone(*this, [this](const engine::DownloadRequest& r) {
      if (r.error().empty()) cityStr = r.text();
    });
  } else {
    http.Get(CheckCityHttpPath)->OnDone(*this, [this](const engine::WebRequest& r) {
      if (r.error().empty())
        cityStr = r.text();
      else
        engine::Log::Error("ToolDataManager: region lookup failed: " + r.error());
    });
  }
}

}  // namespace game
