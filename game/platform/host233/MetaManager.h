#pragma once
// The 233 host's advert adapter: numeric advert ids from the advert-id document; the reward is
// paid as soon as the video starts to show.
#include <functional>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace game {

class MetaManager {
 public:
  static inline std::string APPKEY;
  // Absent when the document had no usable number: that advert is left out.
  static inline std::optional<int> RewardID;
  static inline std::optional<int> ScreenID;
  static inline std::optional<int> InsID;
  static inline std::function<void()> rewardCallBack;

  // Reads the ids; one that is missing or not a 32-bit integer is logged and left out.
  static void Init(const std::string& appKey, const engine::Json& adIds);
  static void ShowReward(std::function<void()> callback);
};

}  // namespace game
