#pragma once
// The 233 host's advert adapter: starts the host's advert kit with the game's application key
// and shows its videos and interstitials by the numeric ids of the advert-id document. The
// reward is paid as soon as the video starts to show. All state is static; the component only
// owns the persistent object "MetaManager", whose frames time ScreenADTimer.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/json/Json.h"

namespace game {

class MetaManager : public engine::Component {
 public:
  static inline std::string APPKEY;
  // Absent when the document had no usable number: that advert is left out.
  static inline std::optional<int> RewardID;
  static inline std::optional<int> ScreenID;
  static inline std::optional<int> InsID;
  static inline std::function<void()> rewardCallBack;
  // Seconds since the adapter's object was made; for the scripts' own pacing of adverts.
  static inline float ScreenADTimer = 0.0f;

  // The adapter, made on first use: a new object "MetaManager" kept across scene loads.
  static MetaManager* Instance();

  // Puts Init into the boot chain's 233 step; done once at start-up by this adapter itself.
  static void RegisterBootStep();
  // The boot step: the application key is COSDataManager's wxid, the ids come from the
  // advert-id document, then the advert kit is started (its answer is not awaited).
  static void Init();
  // Takes the key and reads the ids without starting the kit; one that is missing or not a
  // 32-bit integer is logged and left out.
  static void Init(const std::string& appKey, const engine::Json& adIds);
  static void ShowReward(std::function<void()> callback);
  // For the scripts; each does nothing when its id was left out.
  static void ShowScreenVideo();
  static void ShowInsVideo();

  void Awake() override;
  void Update() override;
};

}  // namespace game
