#include "game/platform/PlayerPrefsManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/FrameInit.h"
#include "game/platform/StorageNotice.h"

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
  auto& store = engine::Application::Current().GetOrAddService<engine::KeyValueStore>();
  NoticeSetAside();
  return store;
}

void PlayerPrefsManager::NoticeSetAside() {
  // Whoever opened the store first (this facade, or the host simulator's storage) left it here.
  auto* store = engine::Application::Current().GetService<engine::KeyValueStore>();
  if (!store) return;
  if (auto aside = store->TakeSetAside())
    StorageNotice::Post("存档文件已损坏，已另存为 " + aside->filename().string() + "，存档重新开始");
}

void PlayerPrefsManager::Report(const std::string& fault) {
  if (fault == lastFault_) return;
  lastFault_ = fault;
  engine::Log::Error("PlayerPrefsManager: " + fault +
                     "; what it does not take is held and offered again a second later and at exit");
}

void PlayerPrefsManager::WriteThrough(const std::string& key, const Value& value) {
  switch (CurrentRoute()) {
    case Route::HostStorage:
      if (QuickGameStorage* s = HostStorage()) {
        if (auto* i = std::get_if<int>(&value))
          s->SetInt(key, *i);
        else
          s->SetString(key, std::get<std::string>(value));
      }
      break;
    case Route::EngineStore: {
      engine::KeyValueStore& s = EngineStore();
      if (auto* i = std::get_if<int>(&value))
        s.SetInt(key, *i);
      else
        s.SetString(key, std::get<std::string>(value));
      break;
    }
    case Route::ReadOnlyEngineStore:
      break;
  }
}

double PlayerPrefsManager::Now() { return engine::Application::Current().time().realtimeSinceStartup(); }

bool PlayerPrefsManager::WriteHeld() {
  const bool wasFailing = !lastFault_.empty();
  for (auto it = held_.begin(); it != held_.end();) {
    try {
      WriteThrough(it->first, it->second);
    } catch (const std::exception& e) {
      Report(e.what());
      retryAt_ = Now() + kRetrySeconds;
      return false;
    }
    it = held_.erase(it);
  }
  NoticeSetAside();
  if (wasFailing) {
    lastFault_.clear();
    engine::Log::Info("PlayerPrefsManager: the store takes writes again; every held value is written");
  }
  return true;
}

void PlayerPrefsManager::Write(const std::string& key, Value value) {
  held_[key] = std::move(value);
  if (Now() >= retryAt_) WriteHeld();
}

void PlayerPrefsManager::Update() {
  if (!held_.empty() && Now() >= retryAt_) WriteHeld();
}

template <class T>
std::optional<T> PlayerPrefsManager::Read(const std::string& key, const std::function<T(QuickGameStorage&)>& fromHost,
                                          const std::function<T(engine::KeyValueStore&)>& fromEngine, T neverWritten) {
  if (auto it = held_.find(key); it != held_.end()) {
    // A key holds one kind: the other kind reads as never written, as in the store.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return neverWritten;
  }
  try {
    if (CurrentRoute() == Route::HostStorage) {
      QuickGameStorage* s = HostStorage();
      return s ? fromHost(*s) : neverWritten;
    }
    return fromEngine(EngineStore());
  } catch (const std::exception& e) {
    Report(e.what());
    return std::nullopt;
  }
}

void PlayerPrefsManager::SetData(const std::string& key, int value) { Write(key, value); }

int PlayerPrefsManager::GetData(const std::string& key) { return TryGetData(key).value_or(kNeverWritten); }

std::optional<int> PlayerPrefsManager::TryGetData(const std::string& key) {
  return Read<int>(
      key, [&](QuickGameStorage& s) { return s.GetInt(key, kNeverWritten); },
      [&](engine::KeyValueStore& s) { return s.GetInt(key, kNeverWritten); }, kNeverWritten);
}

void PlayerPrefsManager::SetString(const std::string& key, const std::string& value) { Write(key, value); }

std::string PlayerPrefsManager::GetString(const std::string& key) { return TryGetString(key).value_or(""); }

std::optional<std::string> PlayerPrefsManager::TryGetString(const std::string& key) {
  return Read<std::string>(
      key, [&](QuickGameStorage& s) { return s.GetString(key, ""); },
      [&](engine::KeyValueStore& s) { return s.GetString(key, ""); }, std::string());
}

void PlayerPrefsManager::OnApplicationQuit() {
  if (held_.empty()) return;
  // The last chance: a store another program holds is given its full wait.
  if (auto* store = engine::Application::Current().GetService<engine::KeyValueStore>())
    store->SetBusyTimeout(engine::KeyValueStore::kBusyTimeout);
  if (WriteHeld()) return;
  engine::Log::Error("PlayerPrefsManager: the game quits with " + std::to_string(held_.size()) +
                     " value(s) the store did not take");
  held_.clear();  // said once; what the store would not take goes with the game
}

void PlayerPrefsManager::OnDestroy() { OnApplicationQuit(); }

}  // namespace game
