// arena: the game. Thin on purpose: options, logging, the Application, the first scene.
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "ConfigServer.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Input.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/WindowedServices.h"
#include "engine/script/LuaVM.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/ui/EventSystem.h"
#include "game/aids/DebugAids.h"
#include "game/aids/DriveScript.h"
#include "game/aids/LaunchOptions.h"
#include "game/aids/ReplayTape.h"
#include "game/boot/BuildSettings.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/arena";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/arena";
  return ".arena-data";
}

// A replay is watched on a data folder of its own: the record it plays from must not become
// the player's. Removed when the run ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-replay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadTrimmed(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// With no --server the game serves its bundled configuration on a free loopback port and
// trusts the key this build signed it with, unless a key was given.
std::string UseBundledServer(game::BuildSettings& settings, std::unique_ptr<arena_config::ConfigServer>& server) {
  if (!settings.IsGiven("ScriptPublicKey")) {
    std::string key = ReadTrimmed(ARENA_BUNDLED_PUBLIC_KEY);
    if (key.empty()) return std::string("cannot read this build's script key ") + ARENA_BUNDLED_PUBLIC_KEY;
    settings.Set("ScriptPublicKey", key);
  }
  if (!settings.ServerPath().empty()) return "";
  // Each request is logged, so a run shows what the game asked of its configuration. Its one
  // client is this process: nothing is compressed.
  arena_config::ConfigServerLimits limits;
  limits.compress = false;
  server = std::make_unique<arena_config::ConfigServer>(
      ARENA_BUNDLED_SERVER,
      [](const std::string& method, const std::string& path, int status) {
        engine::Log::Write(status < 400 ? engine::LogLevel::Info : engine::LogLevel::Warning,
                           engine::Str("Bundled server: ", method, " ", path, " ", status));
      },
      limits);
  if (std::string error = server->Start("127.0.0.1", 0); !error.empty())
    return "cannot serve the bundled configuration: " + error;
  settings.Set("ServerPath", server->BaseUrl());
  if (!settings.IsGiven("CheckCityHttpPath")) settings.Set("CheckCityHttpPath", server->BaseUrl() + "Region/city.txt");
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = game::ParseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "arena: " << parsed.error << "\n" << game::LaunchUsage("arena");
    return 2;
  }
  const game::LaunchOptions& opt = parsed.options;
  if (opt.help) {
    std::cout << game::LaunchUsage("arena");
    return 0;
  }
  game::BuildSettings settings = opt.settings;
  std::unique_ptr<arena_config::ConfigServer> bundledServer;
  if (std::string error = UseBundledServer(settings, bundledServer); !error.empty()) {
    std::cerr << "arena: " << error << "\n";
    return 1;
  }
  game::BuildSettings::SetCurrent(settings);

  std::shared_ptr<engine::FileLogSink> fileSink;
  if (!opt.logFile.empty()) {
    fileSink = std::make_shared<engine::FileLogSink>(opt.logFile);
    if (!fileSink->IsOpen()) {
      std::cerr << "arena: cannot write the log file " << opt.logFile << "\n";
      return 2;
    }
    engine::Log::AddSink(fileSink);
  }

  engine::ApplicationConfig config;
  config.headless = opt.headless;
  config.seed = opt.seed;
  config.assetsDir = opt.assetsDir.empty() ? ARENA_DEFAULT_ASSETS : opt.assetsDir;
  std::optional<ScratchFolder> scratch;
  if (!opt.replayFile.empty() && opt.dataDir.empty()) {
    scratch.emplace();
    if (scratch->path().empty()) {
      std::cerr << "arena: cannot make a data folder for the replay\n";
      return 2;
    }
  }
  config.dataDir = !opt.dataDir.empty() ? opt.dataDir : scratch ? scratch->path() : DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  if (ec) {
    std::cerr << "arena: cannot create the data folder " << config.dataDir << ": " << ec.message() << "\n";
    return 2;
  }
  // Two games on one folder would overwrite each other's rounds: the second one stops here.
  engine::DataFolderLock::Refusal refusal;
  std::optional<engine::DataFolderLock> folderLock = engine::DataFolderLock::Acquire(config.dataDir, refusal);
  if (!folderLock) {
    std::cerr << "arena: " << refusal.text;
    switch (refusal.kind) {
      case engine::DataFolderLock::Refusal::Kind::Taken:
        std::cerr << "; one game at a time may use a data folder\n";
        break;
      case engine::DataFolderLock::Refusal::Kind::ReadOnly:
        std::cerr << "; the game keeps the player's record there and needs to write it (--data-dir names another)\n";
        break;
      case engine::DataFolderLock::Refusal::Kind::Fault:
        std::cerr << "\n";
        break;
    }
    return 1;
  }

  // A script running when the signal comes is stopped where it is, so the frame ends at once.
  engine::StopSignals::Install([]() noexcept { engine::LuaVM::InterruptAll(); });

  int status = 0;
  {
    engine::Application app(config);
    // Input and the interface join every frame in this order, with a window or without, so that
    // a round recorded in one plays the same in the other.
    app.GetOrAddService<engine::InputService>();
    app.GetOrAddService<engine::EventSystem>();
    // Frames a person watches keep to the wall clock; their length stays the set one, so a
    // round plays the same however fast the machine draws.
    std::optional<engine::FramePacer> pacer;
    if (!opt.headless) {
      engine::WindowedOptions windowed;
      // With a drive the picture is its last frame, taken when it ends the run.
      if (opt.driveSteps.empty() && opt.autoplay == 0) {
        windowed.screenshotFile = opt.screenshotFile;
        windowed.screenshotFrame = opt.frames > 0 ? opt.frames : 1;
      }
      try {
        engine::OpenWindowedServices(app, windowed);
      } catch (const std::exception& e) {
        engine::Log::Error(engine::Str("arena cannot open its window: ", e.what()));
        return 1;
      }
      // A screenshot is taken as fast as the frames go, so the same frame shows the same picture.
      if (opt.screenshotFile.empty()) pacer.emplace(config.frameTime);
    } else if (opt.frames < 0 && opt.driveSteps.empty() && opt.autoplay == 0) {
      // Nothing ends this run: it keeps to real time rather than spin a core.
      pacer.emplace(config.frameTime);
    }
    engine::Log::Info(engine::Str("arena starting (", opt.headless ? "headless" : "windowed", ", assets ",
                                  config.assetsDir, ", seed ", app.random().seed(), ")"));
    game::ReplayRecorder recorder;
    if (!opt.recordFile.empty())
      if (std::string error = recorder.Start(opt.recordFile, ARENA_BUILD_NAME); !error.empty()) {
        std::cerr << "arena: " << error << "\n";
        return 2;
      }
    try {
      app.scenes().LoadSceneNow("Boot");
    } catch (const std::exception& e) {
      engine::Log::Error(engine::Str("arena cannot start: ", e.what()));
      return 1;
    }
    // The development aids run once the menu is up (or at the end of a run that never got there).
    bool aidsRun = false;
    auto runAids = [&] {
      aidsRun = true;
      for (const auto& aid : opt.debugAids)
        if (!game::RunDebugAid(aid)) status = 1;
    };
    std::optional<game::DriveScript> drive;
    if (!opt.driveSteps.empty())
      drive.emplace(opt.replayFile.empty() ? opt.driveFile : "--replay " + opt.replayFile, opt.driveSteps);
    if (opt.autoplay > 0) drive.emplace(game::DriveScript::ForAutoplay(opt.autoplay));
    auto& http = app.GetOrAddService<engine::HttpClient>();
    long long frames = 0;
    bool running = true;
    auto keepRunning = [&] {
      return running && !engine::StopSignals::requested() && !app.quitRequested() &&
             (opt.frames < 0 || frames < opt.frames);
    };
    while (keepRunning()) {
      // Frames missed while the machine was busy are caught up; only the last is drawn.
      const int due = pacer ? pacer->FramesDue() : 1;
      for (int i = 0; i < due && keepRunning(); ++i) {
        app.Step(i + 1 == due);
        ++frames;
        // Headless frames take no time, so give a running download a moment to answer.
        if (opt.headless) http.WaitForNetwork(std::chrono::milliseconds(20));
        if (!aidsRun && app.scenes().GetActiveScene()->name() == "FrameStart") runAids();
        if (drive && drive->Advance() != game::DriveScript::State::Running) running = false;
      }
    }
    if (!aidsRun) runAids();
    if (drive && !opt.screenshotFile.empty())
      if (auto* renderer = app.GetService<engine::Renderer>()) {
        try {
          renderer->DrawAndCapture().WritePng(opt.screenshotFile);
          engine::Log::Info("Screenshot of the drive's last frame written to " + opt.screenshotFile);
        } catch (const std::exception& e) {
          engine::Log::Error(e.what());
          status = 1;
        }
      }
    if (drive) {
      drive->Abandon(engine::Str("the run ended after ", frames, " frames with this step waiting"));
      if (drive->state() == game::DriveScript::State::Failed) status = 1;
    }
    if (!opt.recordFile.empty())
      if (std::string error = recorder.Finish(); !error.empty()) {
        engine::Log::Error(error);
        status = 1;
      }
    if (int sig = engine::StopSignals::signal())
      engine::Log::Info(engine::Str("arena was asked to stop (", sig == SIGINT ? "SIGINT" : "SIGTERM", ")"));
    engine::Log::Info(engine::Str("arena ran ", frames, " frames (", app.time().time(), " s of game time)"));
    app.Shutdown();
  }
  if (fileSink) engine::Log::RemoveSink(fileSink);
  return status;
}
