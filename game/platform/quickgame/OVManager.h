#pragma once
// The OPPO and VIVO quick-game adapter: adverts with unit ids from the advert-id document,
// each feature gated on a minimum host version.
#include <functional>
#include <string>

#include "engine/json/Json.h"

namespace game {

class OVManager {
 public:
  static inline std::string ADIDReward;
  static inline std::string ADIDBanner;
  static inline std::string ADIDBoxPortal;
  static inline std::string ADIDCustom;
  static inline std::function<void()> rewardCallBack;

  // Reads the unit ids from the advert-id document. A missing key is logged and that advert
  // is left out (its id stays empty and it is never shown).
  static void Init(const engine::Json& adIds);
  // True before the host has reported a version; otherwise whether this host's version is at
  // least its minimum (false on any other host).
  static bool CheckVersionAPI(int oppoversion, int vivoversion);
  static void ShowReward(std::function<void()> callback);
  // Honours the vibration switch "isOpenVib" (1: on).
  static void VibShort();
  // Offers to add the game to the home screen when it is not there yet.
  static void InstallShortCut();
  static void onHasShortcutInstalled(bool installed);
  // The rewarded video closed: pays when watched to the end; either way the reward is cleared.
  static void onRewardCloseAction(bool isEnded);
  static void onRewardErrorAction(const std::string& error);
};

}  // namespace game
