// arena in a page: the same options as the desktop program, which the page reads from its
// address and hands over as arguments; frames driven by the browser (requestAnimationFrame).
// The page serves no configuration: its server is the one its address names, else the page's
// own origin. When the run ends (a drive, --autoplay, --frames) the page is told the status.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Input.h"
#include "engine/render/WindowedServices.h"
#include "engine/ui/EventSystem.h"
#include "game/aids/DebugAids.h"
#include "game/aids/DriveScript.h"
#include "game/aids/LaunchOptions.h"
#include "game/boot/BuildSettings.h"

// The page's cover over the start: it stays up, with its bar, until the menu is shown, and
// names the last error the game logged meanwhile, so a start that cannot go on says why.
// clang-format off
EM_JS(void, arena_page_menu_shown, (), { if (Module.arenaMenuShown) Module.arenaMenuShown(); });
EM_JS(void, arena_page_error, (const char* text), { if (Module.arenaError) Module.arenaError(UTF8ToString(text)); });
// A phone's or a tablet's browser: the desktop's keys mean nothing there.
EM_JS(int, arena_page_has_touch, (), { return navigator.maxTouchPoints > 0 ? 1 : 0; });
// Whether the browser's GPU has started, which the page may have asked for on its own while the
// program downloaded (a page that does not say is ready at once).
EM_JS(int, arena_page_gpu_ready, (), { return !Module.arenaGpuReady || Module.arenaGpuReady() ? 1 : 0; });
// clang-format on

namespace {

class PageErrorSink : public engine::LogSink {
 public:
  void Write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error) arena_page_error(entry.message.c_str());
  }
};

// Where the page's asset package and font are mounted in the file system of the program.
constexpr const char* kAssets = "/assets";
constexpr const char* kFont = "/fonts/arena-cjk.ttf";
// A headless frame loop hands the browser back its thread this often, so that downloads and
// the page go on.
constexpr double kHeadlessSliceMs = 30;
constexpr double kNetworkWaitMs = 20;
// How often frames are looked for before the window opens: a quarter of a frame.
constexpr int kUndrawnTickMs = 4;

struct Run {
  game::LaunchOptions options;
  std::unique_ptr<engine::Application> app;
  // The window's, kept until the window opens.
  engine::WindowedOptions windowed;
  bool windowOpen = false;
  std::optional<game::DriveScript> drive;
  long long frames = 0;
  double lastFrameAt = 0;
  bool aidsRun = false;
  int status = 0;

  // Frames a person watches keep to the wall clock at their set length, as on the desktop.
  std::optional<engine::FramePacer> pacer;

  // Opens the window once the GPU is there; false when the page cannot draw.
  bool OpenWindowWhenReady() {
    if (windowOpen || !arena_page_gpu_ready()) return true;
    try {
      engine::OpenWindowedServices(*app, windowed);
    } catch (const std::exception& e) {
      engine::Log::Error(engine::Str("arena cannot open its window: ", e.what()));
      status = 1;
      return false;
    }
    windowOpen = true;
    return true;
  }

  // One frame and what follows it; false once the run is over. The menu counts as shown on
  // the first frame of it that is drawn (at once with no screen).
  bool Frame(bool draw = true) {
    app->Step(draw);
    ++frames;
    if (!aidsRun && draw && app->scenes().GetActiveScene()->name() == "FrameStart") {
      arena_page_menu_shown();
      RunAids();
    }
    // A drive plays what the page shows: it starts once the window is open.
    if (drive && (options.headless || windowOpen) && drive->Advance() != game::DriveScript::State::Running)
      return false;
    return !app->quitRequested() && (options.frames < 0 || frames < options.frames);
  }

  void RunAids() {
    aidsRun = true;
    for (const auto& aid : options.debugAids)
      if (!game::RunDebugAid(aid)) status = 1;
  }

  void End() {
    emscripten_cancel_main_loop();
    if (!aidsRun) RunAids();
    if (drive) {
      drive->Abandon(engine::Str("the run ended after ", frames, " frames with this step waiting"));
      if (drive->state() == game::DriveScript::State::Failed) status = 1;
    }
    engine::Log::Info(engine::Str("arena ran ", frames, " frames (", app->time().time(), " s of game time)"));
    app->Shutdown();
    app.reset();
    std::cout.flush();
    emscripten_force_exit(status);
  }
};

// On each of the display's frames, the game's frames that are due, the last of them drawn.
// Until the window is open they run undrawn on a timer, not on the display's frames, which
// the browser may hold back while it starts its GPU: the start's downloads and its scenes
// need no picture and go on meanwhile.
void WindowedFrame(void* user) {
  auto* run = static_cast<Run*>(user);
  if (!run->windowOpen) {
    if (!run->OpenWindowWhenReady()) return run->End();
    // From now on the frames are the display's.
    if (run->windowOpen) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
  const int due = run->pacer->FramesDueNow();
  for (int i = 0; i < due; ++i)
    if (!run->Frame(run->windowOpen && i + 1 == due)) return run->End();
}

// With no screen the frames run on the virtual clock as fast as they go, except that while a
// download is out each frame waits up to kNetworkWaitMs for it, as the desktop's headless loop
// does: the browser answers between slices, never inside one.
void HeadlessSlice(void* user) {
  auto* run = static_cast<Run*>(user);
  auto& http = run->app->GetOrAddService<engine::HttpClient>();
  const double now = emscripten_get_now();
  if (http.activeCount() > 0 && now - run->lastFrameAt < kNetworkWaitMs) return;
  const double until = now + kHeadlessSliceMs;
  do {
    run->lastFrameAt = emscripten_get_now();
    if (!run->Frame()) return run->End();
  } while (run->lastFrameAt < until && http.activeCount() == 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = game::ParseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "arena: " << parsed.error << "\n" << game::LaunchUsage("arena");
    return 2;
  }
  auto* run = new Run;  // lives as long as the page: the browser calls its frames
  run->options = parsed.options;
  const game::LaunchOptions& opt = run->options;
  if (opt.help) {
    std::cout << game::LaunchUsage("arena");
    return 0;
  }
  if (opt.settings.ServerPath().empty()) {
    std::cerr << "arena: the page names no configuration server\n";
    return 2;
  }
  engine::Log::AddSink(std::make_shared<PageErrorSink>());
  game::BuildSettings settings = opt.settings;
  // The region lookup is served beside the configuration, as the desktop's bundled server does.
  if (!settings.IsGiven("CheckCityHttpPath"))
    settings.Set("CheckCityHttpPath", settings.ServerPath() + "Region/city.txt");
  game::BuildSettings::SetCurrent(settings);

  engine::ApplicationConfig config;
  config.headless = opt.headless;
  config.seed = opt.seed;
  config.assetsDir = opt.assetsDir.empty() ? kAssets : opt.assetsDir;
  config.dataDir = "/data";
  run->app = std::make_unique<engine::Application>(config);
  engine::Application& app = *run->app;
  // Input and the interface join every frame in this order, as on the desktop, with a window or
  // without.
  app.GetOrAddService<engine::InputService>();
  app.GetOrAddService<engine::EventSystem>();
  if (!opt.headless) {
    run->windowed.renderer.fontFile = kFont;
    run->windowed.renderer.showKeyHelp = !arena_page_has_touch();
    // The interface is laid out for the canvas from the first frame, before the window opens.
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    app.GetOrAddService<engine::EventSystem>().SetScreenSize(width, height);
    if (!run->OpenWindowWhenReady()) return 1;
    run->pacer.emplace(config.frameTime);
  }
  engine::Log::Info(engine::Str("arena starting in the page (", opt.headless ? "headless" : "windowed", ", seed ",
                                app.random().seed(), ", server ", opt.settings.ServerPath(), ")"));
  try {
    app.scenes().LoadSceneNow("Boot");
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Str("arena cannot start: ", e.what()));
    return 1;
  }
  if (!opt.driveSteps.empty()) run->drive.emplace(opt.driveFile, opt.driveSteps);
  if (opt.autoplay > 0) run->drive.emplace(game::DriveScript::ForAutoplay(opt.autoplay));
  if (opt.headless) {
    emscripten_set_main_loop_arg(&HeadlessSlice, run, 0, 0);
    // Not tied to the display's frames: the next slice comes as soon as the browser is free.
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  } else {
    // A timer's ticks until the window opens, the display's frames from then on.
    emscripten_set_main_loop_arg(&WindowedFrame, run, run->windowOpen ? 0 : 1000 / kUndrawnTickMs, 0);
  }
  return 0;
}
