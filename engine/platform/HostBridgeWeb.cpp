// The host bridge of the web build. The package's adapter is Module.arenaHost (what it offers
// is told in apps/arena/web/hosts/host-common.js); each operation here is one call of it.
// The host's reports come back through arena_host_event with the number of the listener they
// belong to, a kind and a value; the listeners live in a table here until their last report.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"
#include "engine/platform/HostBridge.h"

namespace engine {

namespace {

// What a report is; the numbers are the adapter's too.
enum class HostReport { Done = 0, Shown = 1, Closed = 2, Failed = 3, Loaded = 4, Answered = 5, ShowFailed = 6 };

struct HostListener {
  HostAdHandlers ad;
  // The failure handler of the lasting advert's latest show.
  std::function<void(const std::string&)> showFailed;
  std::function<void(int)> done;
  std::function<void(bool)> answer;
  // A one-shot advert's listener ends with its close or failure; a lasting one's with DestroyAd.
  bool oneShot = false;
};

struct HostListeners {
  std::map<int, HostListener> byId;
  // The listener of each lasting advert, by the adapter's handle.
  std::map<int, int> byAd;
  int next = 1;

  int Add(HostListener listener) {
    byId.emplace(next, std::move(listener));
    return next++;
  }
};

HostListeners& HostTable() {
  static HostListeners table;
  return table;
}

}  // namespace

}  // namespace engine

// clang-format off
// The adapter's side of a listener: the handlers it is given call back with the listener's number.
EM_JS(void, arena_host_install, (), {
  if (Module.arenaHostHandlers) return;
  const report = (listener, kind, value, text) => {
    const words = String(text === undefined || text === null ? "" : text);
    const size = lengthBytesUTF8(words) + 1;
    const buffer = _malloc(size);
    stringToUTF8(words, buffer, size);
    try { _arena_host_event(listener, kind, value | 0, buffer); } finally { _free(buffer); }
  };
  Module.arenaHostHandlers = (listener) => ({
    onShown: () => report(listener, 1, 0, ""),
    onClose: (watchedToEnd) => report(listener, 2, watchedToEnd ? 1 : 0, ""),
    onError: (why) => report(listener, 3, 0, why),
    onLoad: () => report(listener, 4, 0, ""),
    done: (code) => report(listener, 0, code, ""),
    answer: (yes) => report(listener, 5, yes ? 1 : 0, ""),
    showFailed: (why) => report(listener, 6, 0, why),
  });
});

EM_JS(int, arena_host_present, (), { return Module.arenaHost ? 1 : 0; });

// A fresh string the caller frees: the text, or 0 for none.
EM_JS(char*, arena_host_text, (const char* what, const char* key), {
  const host = Module.arenaHost;
  const value = UTF8ToString(what) === 'appId' ? host.appId() : host.getItem(UTF8ToString(key));
  if (value === null || value === undefined) return 0;
  const words = String(value);
  const size = lengthBytesUTF8(words) + 1;
  const buffer = _malloc(size);
  stringToUTF8(words, buffer, size);
  return buffer;
});

EM_JS(void, arena_host_start, (const char* appKey, int listener), {
  Module.arenaHost.start(UTF8ToString(appKey), Module.arenaHostHandlers(listener).done);
});
EM_JS(int, arena_host_version, (), { return Module.arenaHost.platformVersion() | 0; });
EM_JS(void, arena_host_progress, (int progress), { Module.arenaHost.setLoadingProgress(progress); });
EM_JS(void, arena_host_overlay, (), { Module.arenaHost.showPerformanceOverlay(); });
EM_JS(void, arena_host_exit, (), { Module.arenaHost.exitGame(); });
EM_JS(void, arena_host_show_once, (int interstitial, const char* unitId, int listener), {
  const handlers = Module.arenaHostHandlers(listener);
  if (interstitial) Module.arenaHost.showInterstitialAd(UTF8ToString(unitId), handlers);
  else Module.arenaHost.showVideoAd(UTF8ToString(unitId), handlers);
});
EM_JS(int, arena_host_create_ad, (const char* kind, const char* unitId, int listener), {
  return Module.arenaHost.createAd(UTF8ToString(kind), UTF8ToString(unitId), Module.arenaHostHandlers(listener)) | 0;
});
EM_JS(void, arena_host_show_ad, (int ad, int listener), {
  Module.arenaHost.showAd(ad, Module.arenaHostHandlers(listener).showFailed);
});
EM_JS(void, arena_host_load_ad, (int ad), { Module.arenaHost.loadAd(ad); });
EM_JS(void, arena_host_destroy_ad, (int ad), { Module.arenaHost.destroyAd(ad); });
EM_JS(void, arena_host_notice, (), { Module.arenaHost.showAdNotReadyNotice(); });
EM_JS(void, arena_host_vibrate, (int isLong), { Module.arenaHost.vibrate(!!isLong); });
EM_JS(void, arena_host_has_shortcut, (int listener), {
  Module.arenaHost.hasShortcutInstalled(Module.arenaHostHandlers(listener).answer);
});
EM_JS(void, arena_host_install_shortcut, (const char* prompt), {
  Module.arenaHost.installShortcut(UTF8ToString(prompt));
});
EM_JS(void, arena_host_store, (const char* key, const char* value), {
  Module.arenaHost.setItem(UTF8ToString(key), UTF8ToString(value));
});
// clang-format on

namespace engine {

namespace {

std::optional<std::string> HostTakeText(char* text) {
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

int HostListen(HostListener listener) {
  arena_host_install();
  return HostTable().Add(std::move(listener));
}

// Runs `call` on the listener `id` if it is still there. A one-shot advert's listener goes
// with its close or failure; the handler may add listeners while it runs.
void HostDeliver(int id, HostReport kind, int value, const std::string& text) {
  auto& table = HostTable().byId;
  auto it = table.find(id);
  if (it == table.end()) return;  // a late report of something already let go
  HostListener listener = it->second;
  const bool ends = kind == HostReport::Done || kind == HostReport::Answered ||
                    (listener.oneShot && (kind == HostReport::Closed || kind == HostReport::Failed));
  if (ends) table.erase(it);
  GuardCall("a handler of a host report", [&] {
    switch (kind) {
      case HostReport::Done:
        if (listener.done) listener.done(value);
        break;
      case HostReport::Answered:
        if (listener.answer) listener.answer(value != 0);
        break;
      case HostReport::Shown:
        if (listener.ad.shown) listener.ad.shown();
        break;
      case HostReport::Closed:
        if (listener.ad.closed) listener.ad.closed(value != 0);
        break;
      case HostReport::Failed:
        if (listener.ad.failed) listener.ad.failed(text);
        break;
      case HostReport::Loaded:
        if (listener.ad.loaded) listener.ad.loaded();
        break;
      case HostReport::ShowFailed:
        if (listener.showFailed)
          listener.showFailed(text);
        else if (listener.ad.failed)
          listener.ad.failed(text);
        break;
    }
  });
}

}  // namespace

bool HostBridge::Present() { return arena_host_present() != 0; }

void HostBridge::Start(const std::string& appKey, std::function<void(int)> done) {
  HostListener listener;
  listener.done = std::move(done);
  arena_host_start(appKey.c_str(), HostListen(std::move(listener)));
}

int HostBridge::PlatformVersion() { return arena_host_version(); }
std::string HostBridge::AppId() { return HostTakeText(arena_host_text("appId", "")).value_or(""); }
void HostBridge::SetLoadingProgress(int progress) { arena_host_progress(progress); }
void HostBridge::ShowPerformanceOverlay() { arena_host_overlay(); }
void HostBridge::ExitGame() { arena_host_exit(); }

void HostBridge::ShowVideoAd(const std::string& unitId, HostAdHandlers handlers) {
  HostListener listener{std::move(handlers), {}, {}, {}, true};
  arena_host_show_once(0, unitId.c_str(), HostListen(std::move(listener)));
}

void HostBridge::ShowInterstitialAd(const std::string& unitId, HostAdHandlers handlers) {
  HostListener listener{std::move(handlers), {}, {}, {}, true};
  arena_host_show_once(1, unitId.c_str(), HostListen(std::move(listener)));
}

int HostBridge::CreateAd(const std::string& kind, const std::string& unitId, HostAdHandlers handlers) {
  const int id = HostListen(HostListener{std::move(handlers), {}, {}, {}, false});
  const int ad = arena_host_create_ad(kind.c_str(), unitId.c_str(), id);
  if (ad <= 0) {
    Log::Error(Str("Host: the host made no ", kind, " advert for \"", unitId, "\""));
    HostTable().byId.erase(id);
    return 0;
  }
  HostTable().byAd[ad] = id;
  return ad;
}

void HostBridge::ShowAd(int ad, std::function<void(const std::string&)> failed) {
  auto it = HostTable().byAd.find(ad);
  if (it == HostTable().byAd.end()) {
    Log::Warning(Str("Host: no advert ", ad, " to show"));
    if (failed) failed("no such advert");
    return;
  }
  HostTable().byId[it->second].showFailed = std::move(failed);
  arena_host_show_ad(ad, it->second);
}

void HostBridge::LoadAd(int ad) {
  if (HostTable().byAd.count(ad)) arena_host_load_ad(ad);
}

void HostBridge::DestroyAd(int ad) {
  auto it = HostTable().byAd.find(ad);
  if (it == HostTable().byAd.end()) return;
  arena_host_destroy_ad(ad);
  HostTable().byId.erase(it->second);
  HostTable().byAd.erase(it);
}

void HostBridge::ShowAdNotReadyNotice() { arena_host_notice(); }
void HostBridge::Vibrate(bool isLong) { arena_host_vibrate(isLong ? 1 : 0); }

void HostBridge::HasShortcutInstalled(std::function<void(bool)> answer) {
  HostListener listener;
  listener.answer = std::move(answer);
  arena_host_has_shortcut(HostListen(std::move(listener)));
}

void HostBridge::InstallShortcut(const std::string& prompt) { arena_host_install_shortcut(prompt.c_str()); }

std::optional<std::string> HostBridge::Stored(const std::string& key) {
  return HostTakeText(arena_host_text("item", key.c_str()));
}

void HostBridge::Store(const std::string& key, const std::string& value) {
  arena_host_store(key.c_str(), value.c_str());
}

}  // namespace engine

// The adapter's reports; `text` is the adapter's, valid for the call.
extern "C" EMSCRIPTEN_KEEPALIVE void arena_host_event(int listener, int kind, int value, const char* text) {
  engine::HostDeliver(listener, static_cast<engine::HostReport>(kind), value, text ? text : "");
}
