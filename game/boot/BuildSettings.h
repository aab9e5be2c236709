#pragma once
// The build settings: what one build of the game is configured with (its host, the
// configuration server, the host application id, the settings document, the script list).
// They come from the command line (--platform, --server, --set NAME=VALUE) or a settings
// file (--config FILE), and the boot objects take them when they are created.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

class BuildSettings {
 public:
  struct Entry {
    std::string name;
    std::string defaultValue;
    std::string help;
  };
  // Every setting there is, with its default.
  static const std::vector<Entry>& Known();

  // The process's settings; the defaults until Apply is called.
  static const BuildSettings& Current();
  static void SetCurrent(BuildSettings settings);

  BuildSettings();
  // "" when taken; otherwise what is wrong with the name or the value.
  std::string Set(const std::string& name, const std::string& value);
  // Reads a settings file: a JSON object of setting names to strings (the script list may
  // also be a JSON array of names). "" when taken; otherwise the file, the name and the fault.
  // Only a plain file of at most kMaxFileBytes is read.
  std::string LoadFile(const std::string& path);
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  const std::string& Get(const std::string& name) const;
  // True when the value was given (command line or settings file) rather than defaulted:
  // a given value wins over the one stored on a scene object.
  bool IsGiven(const std::string& name) const;
  const std::string& PlatformType() const { return Get("PlatformType"); }
  const std::string& ServerPath() const { return Get("ServerPath"); }
  const std::string& wxid() const { return Get("wxid"); }
  const std::string& GameType() const { return Get("GameType"); }
  // The script names of "LoadLuaNames", a comma-separated list.
  std::vector<std::string> LoadLuaNames() const;

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> given_;
};

}  // namespace game
