#pragma once
// The command line of `arena`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/aids/DriveScript.h"
#include "game/boot/BuildSettings.h"

namespace game {

struct LaunchOptions {
  bool headless = false;
  // Stop after this many frames; -1 runs until the game quits.
  long long frames = -1;
  std::optional<std::uint64_t> seed;
  std::string assetsDir;
  std::string dataDir;
  std::string logFile;
  // Write the last frame (--frames N, or the first) as a PNG there and stop; needs a window.
  std::string screenshotFile;
  bool help = false;
  // The build settings: a --config file first, then --platform, --server and --set over it.
  BuildSettings settings;
  // Development aids to run once the game is up ("EditorJsonFormat", "GMNextDay").
  std::vector<std::string> debugAids;
  // --drive: the steps to play against the game, read from driveFile; the run ends with them.
  std::string driveFile;
  std::vector<DriveStep> driveSteps;
  // --autoplay: whole rounds through the real screens with the human on the bot brain; the run
  // ends with them. 0: none.
  int autoplay = 0;
  // --record: the replay every round of the run is written to.
  std::string recordFile;
  // --replay: the replay whose rounds are played (their steps are driveSteps).
  std::string replayFile;
};

// The development aids --debug accepts.
const std::vector<std::string>& DebugAidNames();

struct LaunchParseResult {
  LaunchOptions options;
  // Empty when the command line was understood.
  std::string error;
};

// Reads the arguments after the program name.
LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage(const std::string& program);

}  // namespace game
