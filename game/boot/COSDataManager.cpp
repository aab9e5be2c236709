#include "game/boot/COSDataManager.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/Code4927.h"
#include "game/boot/FrameInit.h"
#include "game/boot/RemoteText.h"
#include "game/boot/SettingsValidation.h"

// Configuration values reach the scripts as plain Lua values: nothing is nil, a list an array
// table of its converted items.
template <>
struct engine::LuaConvert<game::ConfigValue> {
  static void Push(LuaStack& s, const game::ConfigValue& v) {
    std::visit(
        [&s](const auto& x) {
          using V = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            s.PushNil();
          } else if constexpr (std::is_same_v<V, game::ConfigValue::List>) {
            s.PushNewTable(static_cast<int>(x.size()));
            for (size_t i = 0; i < x.size(); ++i) {
              Push(s, x[i]);
              s.SetItem(static_cast<long long>(i) + 1);
            }
          } else {
            LuaConvert<V>::Push(s, x);
          }
        },
        v.value);
  }
};

namespace game {

ARENA_COMPONENT(COSDataManager) {
  type.Field("adidpath", &COSDataManager::adidpath);
  type.Field("trapstpath", &COSDataManager::trapstpath);
  type.Field("wxid", &COSDataManager::wxid);
  type.Field("GameType", &COSDataManager::GameType);
}

namespace {
// A manager operation as the scripts call it, on the manager of the running game: nothing
// (or the empty text) while there is none.
template <typename R, typename... K>
auto ForScripts(R (COSDataManager::*read)(const K&...) const) {
  return [read](K... keys) {
    const COSDataManager* cos = COSDataManager::Instance();
    return cos ? (cos->*read)(keys...) : R{};
  };
}
template <typename M>
auto ForScripts(M COSDataManager::*field) {
  return [field] {
    const COSDataManager* cos = COSDataManager::Instance();
    return cos ? cos->*field : M{};
  };
}
}  // namespace

// The scripts read the documents through the manager's statics: COSDataManager.GetTrapDataSe("A", "b").
ARENA_LUA_CLASS(COSDataManager, "COSDataManager") {
  cls.Static("GetADIDData", ForScripts(&COSDataManager::GetADIDData))
      .Static("GetTrapData", ForScripts(&COSDataManager::GetTrapData))
      .Static("GetADIDDataSe", ForScripts(&COSDataManager::GetADIDDataSe))
      .Static("GetTrapDataSe", ForScripts(&COSDataManager::GetTrapDataSe))
      .StaticProperty("ADIDJsonStr", ForScripts(&COSDataManager::ADIDJsonStr))
      .StaticProperty("TrapSettingJsonStr", ForScripts(&COSDataManager::TrapSettingJsonStr))
      .StaticProperty("wxid", ForScripts(&COSDataManager::wxid));
}

namespace {
engine::SceneSingleton<COSDataManager>& COSDataManagerLookup() {
  static engine::SceneSingleton<COSDataManager> lookup("COSDataManager");
  return lookup;
}

std::string COSDataManagerPlatform() {
  FrameInit* init = FrameInit::Instance();
  return init ? init->PlatformType : BuildSettings::Current().PlatformType();
}

// The parsed document, or nothing with the reason logged: a document that is not JSON is
// as good as not fetched.
std::optional<engine::Json> ParseDocument(const std::string& text, const std::string& name) {
  try {
    return engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    engine::Log::Error(engine::Str("Remote configuration ", name, " is not valid JSON: ", e.what()));
    return std::nullopt;
  }
}

ConfigValue Member(const std::optional<engine::Json>& doc, const std::string& key) {
  if (!doc || !doc->is_object()) return {};
  auto it = doc->find(key);
  return it == doc->end() ? ConfigValue{} : COSDataManager::CovertJsonData(*it);
}

ConfigValue MemberOf(const std::optional<engine::Json>& doc, const std::string& key, const std::string& key2) {
  if (!doc || !doc->is_object()) return {};
  auto it = doc->find(key);
  if (it == doc->end() || !it->is_object()) return {};
  auto inner = it->find(key2);
  return inner == it->end() ? ConfigValue{} : COSDataManager::CovertJsonData(*inner);
}
}  // namespace

std::string ConfigValue::ToText() const {
  struct Visit {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return engine::Json(v).dump(); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const List&) const { return ""; }
  };
  return std::visit(Visit{}, value);
}

COSDataManager* COSDataManager::Instance() { return COSDataManagerLookup().Get(); }

std::string COSDataManager::AdIdFolder(const std::string& platformType, const std::string& current) {
  if (platformType == "Wechat") return "AD_ID/";
  if (platformType == "OPPO") return "AD_ID_OV233/OPPO/";
  if (platformType == "VIVO") return "AD_ID_OV233/VIVO/";
  if (platformType == "233") return "AD_ID_OV233/233/";
  return current;
}

void COSDataManager::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  // Values given to the build (command line or settings file) win over the scene's.
  const BuildSettings& settings = BuildSettings::Current();
  if (settings.IsGiven("wxid")) wxid = settings.wxid();
  if (settings.IsGiven("GameType")) GameType = settings.GameType();
  basepath = FrameInit::ServerPath;
  const std::string platform = COSDataManagerPlatform();
  adidpath = AdIdFolder(platform, adidpath);
  // WeChat knows which mini-game is running; the build's own value stands in only when the
  // host reports none.
  if (platform == "Wechat") {
    const auto& ask = FrameInit::HostSteps().wechatAppId;
    if (std::string reported = ask ? ask() : ""; !reported.empty())
      wxid = std::move(reported);
    else
      engine::Log::Warning("COSDataManager: the WeChat host reports no application id; using the build's \"" + wxid +
                           "\"");
  }
}

void COSDataManager::Load(std::function<void()> finishcall) {
  actionFinish = std::move(finishcall);
  StartRoutine(LoadRoutine());
}

void COSDataManager::Prefetch(RemoteTextPrefetch& downloads) {
  const std::string platform = COSDataManagerPlatform();
  adidpath = AdIdFolder(platform, adidpath);
  downloads.Start(platform, AdIdUrl());
  downloads.Start(platform, TrapSettingUrl());
}

engine::Routine COSDataManager::LoadRoutine() {
  const std::string platform = COSDataManagerPlatform();
  adidpath = AdIdFolder(platform, adidpath);
  // Both are taken now: a missing advert-id document destroys "Main", which holds them.
  RemoteText adid = FrameInit::Fetch(platform, AdIdUrl());
  RemoteText trap = FrameInit::Fetch(platform, TrapSettingUrl());
  // Fetched ahead, they are often in already when the scripts are done: then the chain goes on
  // in this frame.
  const std::vector<RemoteText> both = {adid, trap};
  if (!AllDone(both)) co_await WaitForAll(both);
  std::optional<engine::Json> adidDoc;
  if (adid.ok()) {
    std::string restored = Code4927::scode(adid.text());
    adidDoc = ParseDocument(restored, AdIdDocumentName());
    if (adidDoc) {
      ADIDJsonData = std::move(adidDoc);
      ADIDJsonStr = std::move(restored);
    }
  } else if (adid.reportsFailures()) {
    engine::Log::Warning(adid.error());
  }
  if (!ADIDJsonData)
    if (auto* main = engine::GameObject::Find("Main")) engine::Object::Destroy(main);

  if (trap.ok()) {
    // Checked as it arrives, so a document the game cannot use stops the start before the
    // menu; held whenever it is JSON, for the scripts' own sections.
    std::optional<engine::Json> parsed;
    TrapSettingFault = SettingsValidation::Game().Validate(trap.text(), TrapSettingDocumentName(), &parsed);
    if (parsed) {
      TrapSettingJsonData = std::move(*parsed);
      TrapSettingJsonStr = trap.text();
    }
  } else {
    if (trap.reportsFailures()) engine::Log::Warning(trap.error());
    TrapSettingFault = "Settings document " + TrapSettingDocumentName() + " did not arrive";
  }
  if (!TrapSettingFault.empty()) engine::Log::Error(TrapSettingFault);
  if (actionFinish) actionFinish();
}

ConfigValue COSDataManager::CovertJsonData(const engine::Json& data) {
  if (data.is_array()) return {CovertJsonDataArray(data)};
  if (data.is_string()) return {data.get<std::string>()};
  if (data.is_boolean()) return {data.get<bool>()};
  // Numbers go through their text, as the configuration writes them. strtod takes every text
  // a number prints as (a tiny one such as 5e-324 too, where stod would throw).
  const std::string text = data.dump();
  if (data.is_number_integer()) {
    std::int64_t wide = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
    if (ec != std::errc{}) return {std::strtod(text.c_str(), nullptr)};  // beyond 64 bits: as a real number
    if (wide >= INT32_MIN && wide <= INT32_MAX) return {static_cast<std::int32_t>(wide)};
    return {wide};
  }
  if (data.is_number_float()) return {std::strtod(text.c_str(), nullptr)};
  return {};
}

ConfigValue::List COSDataManager::CovertJsonDataArray(const engine::Json& data) {
  ConfigValue::List out;
  for (const auto& e : data) out.push_back(CovertJsonData(e));
  return out;
}

ConfigValue COSDataManager::GetADIDData(const std::string& key) const { return Member(ADIDJsonData, key); }
ConfigValue COSDataManager::GetTrapData(const std::string& key) const { return Member(TrapSettingJsonData, key); }
ConfigValue COSDataManager::GetADIDDataSe(const std::string& key, const std::string& key2) const {
  return MemberOf(ADIDJsonData, key, key2);
}
ConfigValue COSDataManager::GetTrapDataSe(const std::string& key, const std::string& key2) const {
  return MemberOf(TrapSettingJsonData, key, key2);
}

}  // namespace game
