#pragma once
// The remote configuration manager on "COSDataManager": downloads the host's advert-id
// document and the settings document once per process and keeps them, and itself across
// scene loads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "game/boot/RemoteText.h"

namespace game {

// A configuration value handed to the game and the scripts as a plain value: nothing (an
// absent key, an object or null), bool, 32-bit or 64-bit integer, double, text or a list.
struct ConfigValue {
  using List = std::vector<ConfigValue>;
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, List> value;

  bool IsNothing() const { return std::holds_alternative<std::monostate>(value); }
  template <typename T>
  const T* Get() const {
    return std::get_if<T>(&value);
  }
  // The value as text, the way the readers of numbers take it ("0.5", "12", "true");
  // empty for nothing and for lists.
  std::string ToText() const;
  bool operator==(const ConfigValue&) const = default;
};

class COSDataManager : public engine::Component {
 public:
  static COSDataManager* Instance();

  std::string basepath;                      // the configuration server, from FrameInit::ServerPath
  std::string adidpath = "AD_ID/";           // folder of the advert-id document, by host
  std::string trapstpath = "Trap_Setting/";  // folder of the settings document
  std::string wxid;                          // host application id: names the advert-id document
  std::string GameType;                      // names the settings document, set per build
  std::optional<engine::Json> ADIDJsonData;
  std::optional<engine::Json> TrapSettingJsonData;
  std::string ADIDJsonStr;
  // The text of the settings document; empty until it has been downloaded.
  std::string TrapSettingJsonStr;
  // Why the settings document cannot serve the game (it did not arrive, or its validation
  // found a fault); empty while it can. Set, and logged, when the download has been tried.
  std::string TrapSettingFault;
  std::function<void()> actionFinish;

  // Downloads the advert-id document, then the settings document, then runs `finishcall`
  // (once, whether they came or not). No advert-id document destroys "Main", which ends the
  // start-up chain.
  void Load(std::function<void()> finishcall);
  // Starts the two GETs Load will make, for it to take in turn.
  void Prefetch(RemoteTextPrefetch& downloads);

  ConfigValue GetADIDData(const std::string& key) const;
  ConfigValue GetTrapData(const std::string& key) const;
  // Member `key2` of top-level member `key`; nothing when either is absent.
  ConfigValue GetADIDDataSe(const std::string& key, const std::string& key2) const;
  ConfigValue GetTrapDataSe(const std::string& key, const std::string& key2) const;
  static ConfigValue CovertJsonData(const engine::Json& data);
  static ConfigValue::List CovertJsonDataArray(const engine::Json& data);

  // The advert-id folder of a host ("AD_ID/" unless the host has one of its own).
  static std::string AdIdFolder(const std::string& platformType, const std::string& current);
  std::string AdIdUrl() const { return basepath + adidpath + wxid + ".json"; }
  std::string TrapSettingUrl() const { return basepath + trapstpath + GameType + ".json"; }

  // Called by the download once the settings document has arrived.
  void SetTrapSettingJsonStr(std::string text) { TrapSettingJsonStr = std::move(text); }
  bool HasTrapSetting() const { return !TrapSettingJsonStr.empty(); }
  // The document's name under the server, for messages: "Trap_Setting/Trap_Setting.json".
  std::string TrapSettingDocumentName() const { return trapstpath + GameType + ".json"; }
  std::string AdIdDocumentName() const { return adidpath + wxid + ".json"; }

  void Awake() override;

 private:
  engine::Routine LoadRoutine();
};

}  // namespace game
