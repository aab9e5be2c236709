#include "game/platform/host233/MetaManager.h"

#include <charconv>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/platform/kits/HostKit.h"

namespace game {

ARENA_COMPONENT(MetaManager) {}

ARENA_LUA_CLASS(MetaManager, "MetaManager") {
  cls.Static("ShowScreenVideo", &MetaManager::ShowScreenVideo)
      .Static("ShowInsVideo", &MetaManager::ShowInsVideo)
      .StaticProperty("ScreenADTimer", [] { return MetaManager::ScreenADTimer; });
}

namespace {
// The boot chain reaches the adapter through its host step, so boot needs no platform folder.
[[maybe_unused]] const bool kRegistered = (MetaManager::RegisterBootStep(), true);

std::optional<int> MetaManagerAdId(const engine::Json& doc, const char* key) {
  std::string text;
  if (doc.is_object() && doc.contains(key)) {
    const engine::Json& v = doc[key];
    text = v.is_string() ? v.get<std::string>() : v.dump();
  }
  int id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    engine::Log::Error(std::string("MetaManager: advert id \"") + key + "\" of the advert-id document is " +
                       (text.empty() ? "missing" : "not a 32-bit integer (\"" + text + "\")") +
                       "; that advert is left out");
    return std::nullopt;
  }
  return id;
}
}  // namespace

MetaManager* MetaManager::Instance() {
  static engine::SceneSingleton<MetaManager> lookup("MetaManager");
  if (MetaManager* found = lookup.Get()) return found;
  engine::GameObject* go = engine::GameObject::Create("MetaManager");
  engine::Object::DontDestroyOnLoad(go);
  MetaManager* made = go->AddComponent<MetaManager>();
  lookup.Set(made);
  return made;
}

void MetaManager::RegisterBootStep() {
  FrameInit::HostSteps().init233 = [] { Init(); };
}

void MetaManager::Awake() { ScreenADTimer = 0.0f; }
void MetaManager::Update() { ScreenADTimer += engine::Time::deltaTime(); }

void MetaManager::Init() {
  Instance();  // the object's frames time ScreenADTimer from here on
  const COSDataManager* cos = COSDataManager::Instance();
  const engine::Json none;
  Init(cos ? cos->wxid : std::string(), cos && cos->ADIDJsonData ? *cos->ADIDJsonData : none);
  CurrentHostKit().Start(APPKEY, nullptr);
}

void MetaManager::Init(const std::string& appKey, const engine::Json& adIds) {
  APPKEY = appKey;
  RewardID = MetaManagerAdId(adIds, "Reward");
  ScreenID = MetaManagerAdId(adIds, "Screen");
  InsID = MetaManagerAdId(adIds, "Inster");
}

void MetaManager::ShowReward(std::function<void()> callback) {
  rewardCallBack = std::move(callback);
  if (!RewardID) return;  // left out: the reward stays pending, as after a failed show
  AdEvents events;
  events.onShown = [] {
    if (std::function<void()> pay = std::exchange(rewardCallBack, nullptr)) pay();
  };
  CurrentHostKit().ShowVideoAd(std::to_string(*RewardID), std::move(events));
}

// Both ids were reported at Init when left out; a script asking again is simply not served.
void MetaManager::ShowScreenVideo() {
  if (ScreenID) CurrentHostKit().ShowVideoAd(std::to_string(*ScreenID), AdEvents{});
}

void MetaManager::ShowInsVideo() {
  if (InsID) CurrentHostKit().ShowInterstitialAd(std::to_string(*InsID), AdEvents{});
}

ARENA_PROCESS_RESET("the 233 adapter") {
  MetaManager::APPKEY.clear();
  MetaManager::RewardID.reset();
  MetaManager::ScreenID.reset();
  MetaManager::InsID.reset();
  MetaManager::rewardCallBack = nullptr;
  MetaManager::ScreenADTimer = 0.0f;
}

}  // namespace game
