#include "game/boot/BuildSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/ProcessState.h"
#include "engine/json/Json.h"

namespace game {

namespace {
const char* const kHosts[] = {"Wechat", "OPPO", "VIVO", "QQ", "233"};

BuildSettings& Holder() {
  static BuildSettings settings;
  return settings;
}

bool IsUrlBase(const std::string& v) {
  bool scheme = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0 || v.rfind("file://", 0) == 0;
  return scheme && v.size() > 8 && v.back() == '/';
}
}  // namespace

const std::vector<BuildSettings::Entry>& BuildSettings::Known() {
  static const std::vector<Entry> known = {
      {"PlatformType", "Wechat", "the host: Wechat, OPPO, VIVO, QQ or 233"},
      {"ServerPath", "", "base URL of the configuration server, ending in \"/\" (empty: the bundled server/)"},
      // The bundled server's id, so the desktop host reports one as a real host always does.
      {"wxid", "wx4927arena",
       "host application id: names the advert-id document (on Wechat the host reports it; the desktop host reports "
       "this value)"},
      {"GameType", "", "names the settings document"},
      {"LoadLuaNames", "", "the scripts to download, in order, separated by commas (default: the host's own scripts)"},
      {"ScriptPublicKey", "",
       "the script publisher's Ed25519 public key (base64); scripts whose signature it does not verify never run"},
      {"RegistrationHolder", "星火游戏工作室", "the registration holder named on the OPPO/VIVO loading overlay"},
      {"CheckCityHttpPath", "", "URL of the region lookup used by the trap panels"},
      // New enough for every feature the quick-game hosts gate on their version.
      {"HostVersion", "1100", "the version the desktop host kit reports"},
  };
  return known;
}

const BuildSettings& BuildSettings::Current() { return Holder(); }
void BuildSettings::SetCurrent(BuildSettings settings) { Holder() = std::move(settings); }

BuildSettings::BuildSettings() {
  for (const auto& e : Known()) values_[e.name] = e.defaultValue;
}

std::string BuildSettings::Set(const std::string& name, const std::string& value) {
  if (!values_.count(name)) {
    std::string names;
    for (const auto& e : Known()) names += (names.empty() ? "" : ", ") + e.name;
    return "unknown setting \"" + name + "\" (known: " + names + ")";
  }
  if (name == "PlatformType" && std::find(std::begin(kHosts), std::end(kHosts), value) == std::end(kHosts))
    return "PlatformType must be Wechat, OPPO, VIVO, QQ or 233, not \"" + value + "\"";
  if (name == "ServerPath" && !value.empty() && !IsUrlBase(value))
    return "ServerPath must be an http://, https:// or file:// URL ending in \"/\", not \"" + value + "\"";
  if (name == "LoadLuaNames") {
    std::stringstream ss(value);
    std::string part;
    while (std::getline(ss, part, ','))
      if (part.empty() || part.find_first_of("/\\.") != std::string::npos)
        return "LoadLuaNames must be script names separated by commas (no paths, no dots), not \"" + value + "\"";
  }
  values_[name] = value;
  given_.insert(name);
  return "";
}

bool BuildSettings::IsGiven(const std::string& name) const { return given_.count(name) != 0; }

std::string BuildSettings::LoadFile(const std::string& path) {
  std::string text;
  try {
    text = engine::AssetStore::ReadPlainFile(path, kMaxFileBytes);
  } catch (const engine::AssetError& e) {
    return e.what();
  }
  engine::Json doc;
  try {
    doc = engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    return path + ": not valid JSON: " + e.what();
  }
  if (!doc.is_object()) return path + ": must be a JSON object of setting names to values";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::string value;
    if (it.value().is_string()) {
      value = it.value().get<std::string>();
    } else if (it.key() == "LoadLuaNames" && it.value().is_array()) {
      for (const auto& n : it.value()) {
        if (!n.is_string()) return path + ": \"LoadLuaNames\" must list names as strings";
        value += (value.empty() ? "" : ",") + n.get<std::string>();
      }
    } else {
      return path + ": \"" + it.key() + "\" must be a string";
    }
    std::string error = Set(it.key(), value);
    if (!error.empty()) return path + ": " + error;
  }
  return "";
}

const std::string& BuildSettings::Get(const std::string& name) const {
  static const std::string empty;
  auto it = values_.find(name);
  return it == values_.end() ? empty : it->second;
}

std::vector<std::string> BuildSettings::LoadLuaNames() const {
  std::vector<std::string> out;
  std::stringstream ss(Get("LoadLuaNames"));
  std::string part;
  while (std::getline(ss, part, ','))
    if (!part.empty()) out.push_back(part);
  return out;
}

ARENA_PROCESS_RESET("the build settings") { BuildSettings::SetCurrent({}); }

}  // namespace game
