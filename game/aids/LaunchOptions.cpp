#include "game/aids/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "game/aids/ReplayTape.h"

namespace game {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string SettingsHelp() {
  std::string out = "build settings:\n";
  for (const auto& e : BuildSettings::Known()) {
    out += "  " + e.name + std::string(e.name.size() < 14 ? 14 - e.name.size() : 1, ' ') + e.help;
    out += e.defaultValue.empty() ? "\n" : " (default " + e.defaultValue + ")\n";
  }
  return out;
}

}  // namespace

const std::vector<std::string>& DebugAidNames() {
  static const std::vector<std::string> names = {"EditorJsonFormat", "GMNextDay", "FightFigures"};
  return names;
}

std::string LaunchUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --headless         no window and no sound device; frames on the virtual clock\n"
         "  --frames N         stop after N frames\n"
         "  --seed S           seed the random numbers (otherwise seeded from the clock)\n"
         "  --assets DIR       where the scenes, templates, pictures and sounds are\n"
         "  --data-dir DIR     where the game keeps what it stores\n"
         "  --log-file FILE    also write the log to FILE\n"
         "  --screenshot FILE  write the last frame (--frames N, the end of a drive, else the first)\n"
         "                     as a PNG and stop\n"
         "  --platform NAME    the host: Wechat (default), OPPO, VIVO, QQ or 233\n"
         "  --server URL       the configuration server, ending in \"/\"\n"
         "  --set NAME=VALUE   any build setting (see below)\n"
         "  --config FILE      build settings from a JSON file; the options above win over it\n"
         "  --debug AID        run a development aid: EditorJsonFormat, GMNextDay, FightFigures\n"
         "  --drive FILE       play the steps in FILE (wait-scene, round-mode, click, locate,\n"
         "                     print-record, wait-frames, screenshot, print-round, key-down, key-up,\n"
         "                     replay, wait-hidden, bot-brain) and end the run with them:\n"
         "                     status 0 when all passed, 1 when one gave up\n"
         "  --autoplay N       play N whole rounds through the screens, the bot brain in your place,\n"
         "                     one line per round (with --headless as fast as it goes), then stop\n"
         "  --record FILE      write every round of the run to FILE, a replay\n"
         "  --replay FILE      play the rounds of the replay FILE again, each checked against its\n"
         "                     recording, one line per round; on a data folder of its own\n"
         "  --help             show this text\n" +
         SettingsHelp();
}

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParseResult r;
  LaunchOptions& o = r.options;
  using Setter = std::function<std::string(const std::string&)>;
  // Options that take a value; each returns an error text or "".
  const std::map<std::string, Setter> valued = {
      {"--frames",
       [&](const std::string& v) {
         long long n = 0;
         if (!ParseNumber(v, n) || n < 0)
           return std::string("--frames needs a whole number of at least 0, not \"" + v + "\"");
         o.frames = n;
         return std::string();
       }},
      {"--seed",
       [&](const std::string& v) {
         std::uint64_t s = 0;
         if (!ParseNumber(v, s)) return std::string("--seed needs a whole number of at least 0, not \"" + v + "\"");
         o.seed = s;
         return std::string();
       }},
      {"--assets",
       [&](const std::string& v) {
         return v.empty() ? std::string("--assets needs a folder") : (o.assetsDir = v, std::string());
       }},
      {"--data-dir",
       [&](const std::string& v) {
         return v.empty() ? std::string("--data-dir needs a folder") : (o.dataDir = v, std::string());
       }},
      {"--log-file",
       [&](const std::string& v) {
         return v.empty() ? std::string("--log-file needs a file") : (o.logFile = v, std::string());
       }},
      {"--screenshot",
       [&](const std::string& v) {
         return v.empty() ? std::string("--screenshot needs a file") : (o.screenshotFile = v, std::string());
       }},
      {"--platform", [&](const std::string& v) { return o.settings.Set("PlatformType", v); }},
      {"--server", [&](const std::string& v) { return o.settings.Set("ServerPath", v); }},
      {"--set",
       [&](const std::string& v) {
         auto eq = v.find('=');
         if (eq == std::string::npos || eq == 0) return std::string("--set needs NAME=VALUE, not \"" + v + "\"");
         return o.settings.Set(v.substr(0, eq), v.substr(eq + 1));
       }},
      // Read before everything else, below.
      {"--config",
       [&](const std::string& v) { return v.empty() ? std::string("--config needs a file") : std::string(); }},
      {"--debug",
       [&](const std::string& v) {
         const auto& names = DebugAidNames();
         if (std::find(names.begin(), names.end(), v) == names.end())
           return std::string("--debug takes EditorJsonFormat, GMNextDay or FightFigures, not \"" + v + "\"");
         o.debugAids.push_back(v);
         return std::string();
       }},
      {"--autoplay",
       [&](const std::string& v) {
         long long n = 0;
         if (!ParseNumber(v, n) || n < 1 || n > 1000000)
           return std::string("--autoplay needs a number of rounds of at least 1, not \"" + v + "\"");
         o.autoplay = static_cast<int>(n);
         return std::string();
       }},
      {"--record",
       [&](const std::string& v) {
         return v.empty() ? std::string("--record needs a file") : (o.recordFile = v, std::string());
       }},
      {"--replay",
       [&](const std::string& v) {
         if (v.empty()) return std::string("--replay needs a file");
         auto script = DriveScript::ReplaySteps(v, 0, "");
         o.replayFile = v;
         o.driveSteps = std::move(script.steps);
         return script.error;
       }},
      {"--drive",
       [&](const std::string& v) {
         if (v.empty()) return std::string("--drive needs a file");
         auto script = DriveScript::Load(v);
         o.driveFile = v;
         o.driveSteps = std::move(script.steps);
         return script.error;
       }},
  };
  // The settings file is the base that the other options change, wherever it stands.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string file;
    if (args[i] == "--config" && i + 1 < args.size())
      file = args[i + 1];
    else if (args[i].rfind("--config=", 0) == 0)
      file = args[i].substr(9);
    if (file.empty()) continue;
    r.error = o.settings.LoadFile(file);
    if (!r.error.empty()) return r;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--headless" && !inlineValue) {
      o.headless = true;
    } else if ((arg == "--help" || arg == "-h") && !inlineValue) {
      o.help = true;
    } else if (auto it = valued.find(arg); it != valued.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          r.error = arg + " needs a value";
          return r;
        }
        value = args[++i];
      }
      r.error = it->second(value);
      if (!r.error.empty()) return r;
    } else {
      r.error = "unknown option \"" + args[i] + "\"";
      return r;
    }
  }
  const int players = (o.autoplay > 0 ? 1 : 0) + (o.driveFile.empty() ? 0 : 1) + (o.replayFile.empty() ? 0 : 1);
  if (players > 1) r.error = "--autoplay, --drive and --replay each play the game: give one";
  if (!o.replayFile.empty() && !o.recordFile.empty())
    r.error = "--replay plays a recording: it records none (--record)";
  if (!o.replayFile.empty() && o.seed) r.error = "--replay plays on the seed it recorded: leave out --seed";
  // A replay is played on the host it was recorded on, unless the command line names one
  // (which the replay then refuses when it differs).
  if (r.error.empty() && !o.replayFile.empty() && !o.settings.IsGiven("PlatformType")) {
    const std::string& host = o.driveSteps.front().replay->replay().platform;
    if (std::string error = o.settings.Set("PlatformType", host); !error.empty())
      r.error = "the replay " + o.replayFile + " names a host this game does not serve: " + error;
  }
  if (!o.screenshotFile.empty() && o.headless) r.error = "--screenshot needs a window: leave out --headless";
  if (!o.screenshotFile.empty() && o.frames == 0) r.error = "--screenshot needs at least one frame: --frames 1 or more";
  return r;
}

}  // namespace game
