#pragma once
// For the benchmarks of whole rounds: the game's assets and settings on the virtual clock, one
// fixed step per frame, over a throw-away data folder, with the boot objects a round needs.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "game/aids/StartedGame.h"

namespace bench_support {

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ArenaApp {
 public:
  ArenaApp() {
    engine::ProcessState::Reset();
    engine::Log::SetConsoleEnabled(false);
    std::random_device rd;
    data_ = std::filesystem::temp_directory_path() / ("arena-bench-round-" + std::to_string(rd()));
    std::filesystem::create_directories(data_);
    engine::ApplicationConfig cfg;
    cfg.assetsDir = std::string(ARENA_SOURCE_DIR) + "/assets";
    cfg.dataDir = data_.string();
    cfg.frameTime = 0.02;
    cfg.seed = 3;
    app_ = std::make_unique<engine::Application>(cfg);
    // The sound service, on the null audio device a headless run has.
    game::MakeStartedGame(ReadSourceFile("server/Trap_Setting/Trap_Setting.json"), 0.6f, 1, 0.2f);
  }
  ~ArenaApp() {
    app_.reset();
    engine::ProcessState::Reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  ArenaApp(const ArenaApp&) = delete;
  ArenaApp& operator=(const ArenaApp&) = delete;
  engine::Application& app() { return *app_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace bench_support
