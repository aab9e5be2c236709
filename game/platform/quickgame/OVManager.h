#pragma once
// The OPPO and VIVO quick-game adapter: the host kit's start, adverts with unit ids from the
// advert-id document (re-created after each close or failure), every feature gated on a
// minimum host version, loading progress, vibration, the home-screen shortcut, exit, and the
// notices these hosts require (loading overlay, privacy notice, two small menu buttons).
// All state is static; the component only owns the persistent object "OVManager".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/Json.h"

namespace engine {
class GameObject;
}

namespace game {

class OVManager : public engine::Component {
 public:
  static inline engine::ObjectRef<OVManager> instance;
  static inline std::string ADIDReward;
  static inline std::string ADIDBanner;
  static inline std::string ADIDBoxPortal;
  static inline std::string ADIDCustom;
  // The kit's handles of the current adverts; 0 while there is none.
  static inline int ADReward = 0;
  static inline int ADBanner = 0;
  static inline int ADBoxPortal = 0;
  static inline int ADCustom = 0;
  static inline std::function<void()> rewardCallBack;

  // The adapter's object, made on first use and kept across scene loads.
  static OVManager* Instance();

  // Reads the unit ids of COSDataManager's advert-id document, starts the host kit and
  // creates the rewarded video, the box portal and the custom advert, in that order.
  static void Init();
  // The same with a given document. A missing key is logged and that advert is left out
  // (its id stays empty and it is never created or shown).
  static void Init(const engine::Json& adIds);
  // Forgets the ids, the adverts and the pending reward, as at a new start (for a new kit).
  static void Reset();

  // True before the host has reported a version; otherwise whether this host's version is at
  // least its minimum (false on any other host).
  static bool CheckVersionAPI(int oppoversion, int vivoversion);

  static void CreateRewardAD();
  static void CreateBoxProtalAd();
  static void CreateCustomAD();
  static void CreateBannerAD();
  static void HideBanner();
  // Shows the rewarded video; the callback runs if it is watched to the end.
  static void ShowReward(std::function<void()> callback);
  static void ShowBoxPortal();
  static void ShowCustom();
  // Offers to add the game to the home screen when it is not there yet.
  static void InstallShortCut();
  // OPPO shows the boot's progress (0 to 100); VIVO does not.
  static void SetLoadingProgress(int progress);
  // Honours the vibration switch "isOpenVib" (1: on).
  static void VibShort();
  static void ExitApplication();

  // The loading overlay under "Canvas": age badge, title and the registration line with
  // `rznumber` as its number.
  static void PushLoadingUI(const std::string& rznumber);
  // The privacy notice, its full text, the privacy button and the vibration switch, made
  // from their templates under "Canvas"; null (and logged) when that cannot be done.
  static engine::GameObject* CreatePirvatePanel();
  static engine::GameObject* CreatePrivateTextPanel();
  static engine::GameObject* CreateBtnPrivate();
  static engine::GameObject* CreateBtnVib();

  // What the host reports about the adverts and the shortcut.
  static void onRewardCloseAction(bool isEnded);
  static void onBoxPortalCloseAction();
  static void onRewardErrorAction(const std::string& error);
  static void onBannerErrorAction(const std::string& error);
  static void onBoxPortalErrorAction(const std::string& error);
  static void onCustomErrorAction(const std::string& error);
  static void onHasShortcutInstalled(bool installed);

  // Points the storage facade at the host kit's own storage, as these hosts keep the game's
  // values there.
  static void AttachHostStorage();

  // Fills the start-up chain's OPPO/VIVO steps (storage and overlay, progress, Init). Done once at start;
  // callable again to put them back after something cleared them.
  static void RegisterBootSteps();
};

}  // namespace game
