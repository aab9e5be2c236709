#include "game/platform/host233/MetaManager.h"

#include <charconv>

#include "engine/log/Log.h"
#include "game/platform/kits/HostKit.h"

namespace game {

namespace {
std::optional<int> AdId(const engine::Json& doc, const char* key) {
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

void MetaManager::Init(const std::string& appKey, const engine::Json& adIds) {
  APPKEY = appKey;
  RewardID = AdId(adIds, "Reward");
  ScreenID = AdId(adIds, "Screen");
  InsID = AdId(adIds, "Inster");
}

void MetaManager::ShowReward(std::function<void()> callback) {
  rewardCallBack = std::move(callback);
  if (!RewardID) return;  // left out: the reward stays pending, as after a failed show
  AdEvents events;
  events.onShown = [] {
    if (!rewardCallBack) return;
    std::function<void()> pay = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    pay();
  };
  CurrentHostKit().ShowVideoAd(std::to_string(*RewardID), std::move(events));
}

}  // namespace game
