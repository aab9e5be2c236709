#pragma once
// The remote configuration manager on "COSDataManager": keeps the downloaded settings
// document for the whole process, and itself across scene loads.
#include <string>

#include "engine/core/Component.h"

namespace game {

class COSDataManager : public engine::Component {
 public:
  static COSDataManager* Instance();

  std::string trapstpath = "Trap_Setting/";  // folder of the settings document
  std::string GameType;                      // names the settings document, set per build
  // The text of the settings document; empty until it has been downloaded.
  std::string TrapSettingJsonStr;

  // Called by the download once the settings document has arrived.
  void SetTrapSettingJsonStr(std::string text) { TrapSettingJsonStr = std::move(text); }
  bool HasTrapSetting() const { return !TrapSettingJsonStr.empty(); }
  // The document's name under the server, for messages: "Trap_Setting/Trap_Setting.json".
  std::string TrapSettingDocumentName() const { return trapstpath + GameType + ".json"; }

  void Awake() override;
};

}  // namespace game
