#pragma once
// The command line of `arena`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LaunchOptions {
  bool headless = false;
  // Stop after this many frames; -1 runs until the game quits.
  long long frames = -1;
  std::optional<std::uint64_t> seed;
  std::string assetsDir;
  std::string dataDir;
  std::string logFile;
  bool help = false;
};

struct LaunchParseResult {
  LaunchOptions options;
  // Empty when the command line was understood.
  std::string error;
};

// Reads the arguments after the program name.
LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage(const std::string& program);

}  // namespace game
