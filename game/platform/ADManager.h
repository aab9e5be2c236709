#pragma once
// The reward-advert dispatcher: the offers that pay after a rewarded video hand their payout
// here, and it goes to the host's adapter.
#include <functional>

namespace game {

class ADManager {
 public:
  // By host: WeChat, OPPO/VIVO and 233 show their rewarded video; any other host never pays.
  static void ShowReward(std::function<void()> callback);
  // Whether the host has rewarded videos at all (QQ has none), so that the offers can say so.
  static bool HasRewardedVideo();
};

}  // namespace game
