#include "game/platform/PlayerPrefsManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/FrameInit.h"

namespace game {

ARENA_COMPONENT(PlayerPrefsManager) {}

PlayerPrefsManager* PlayerPrefsManager::Instance() {
  static engine::SceneSingleton<PlayerPrefsManager> lookup("Main");
  return lookup.Get();
}

PlayerPrefsManager::Route PlayerPrefsManager::CurrentRoute() const {
  // Without a boot object the build's default host applies.
  FrameInit* frame = FrameInit::Instance();
  const std::string platform = frame ? frame->PlatformType : std::string(FrameInit::kDefaultPlatformType);
  if (platform == "OPPO" || platform == "VIVO") return Route::HostStorage;
  if (platform == "Wechat" || platform == "QQ" || platform == "233") return Route::EngineStore;
  return Route::ReadOnlyEngineStore;
}

QuickGameStorage* PlayerPrefsManager::HostStorage() {
  if (!quickGameStorage_ && !reportedMissingHostStorage_) {
    reportedMissingHostStorage_ = true;
    engine::Log::Error("PlayerPrefsManager: the quick-game host storage has not been set; values are not kept");
  }
  return quickGameStorage_.get();
}

engine::KeyValueStore& PlayerPrefsManager::EngineStore() {
  return engine::Application::Current().GetOrAddService<engine::KeyValueStore>();
}

void PlayerPrefsManager::Write(const std::function<void(QuickGameStorage&)>& toHost,
                               const std::function<void(engine::KeyValueStore&)>& toEngine) {
  switch (CurrentRoute()) {
    case Route::HostStorage:
      if (QuickGameStorage* s = HostStorage()) toHost(*s);
      break;
    case Route::EngineStore:
      toEngine(EngineStore());
      break;
    case Route::ReadOnlyEngineStore:
      break;
  }
}

template <class T>
T PlayerPrefsManager::Read(const std::function<T(QuickGameStorage&)>& fromHost,
                           const std::function<T(engine::KeyValueStore&)>& fromEngine, T neverWritten) {
  if (CurrentRoute() == Route::HostStorage) {
    QuickGameStorage* s = HostStorage();
    return s ? fromHost(*s) : neverWritten;
  }
  return fromEngine(EngineStore());
}

void PlayerPrefsManager::SetData(const std::string& key, int value) {
  Write([&](QuickGameStorage& s) { s.SetInt(key, value); }, [&](engine::KeyValueStore& s) { s.SetInt(key, value); });
}

int PlayerPrefsManager::GetData(const std::string& key) {
  return Read<int>([&](QuickGameStorage& s) { return s.GetInt(key, kNeverWritten); },
                   [&](engine::KeyValueStore& s) { return s.GetInt(key, kNeverWritten); }, kNeverWritten);
}

void PlayerPrefsManager::SetString(const std::string& key, const std::string& value) {
  Write([&](QuickGameStorage& s) { s.SetString(key, value); },
        [&](engine::KeyValueStore& s) { s.SetString(key, value); });
}

std::string PlayerPrefsManager::GetString(const std::string& key) {
  return Read<std::string>([&](QuickGameStorage& s) { return s.GetString(key, ""); },
                           [&](engine::KeyValueStore& s) { return s.GetString(key, ""); }, std::string());
}

}  // namespace game
