// Boot from launch to the menu scene against a configuration server on loopback: the
// Application, the first scene, both configuration documents and the scene switch.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/Code4927.h"
#include "game/boot/FrameInit.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of its statement, so the file is complete on return.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// One start in a fresh application, from the scene "Boot" until the menu scene is live, as a
// headless run steps it; false when it is not there within `frames` frames.
bool BootToFrameStart(const std::string& assets, const std::string& data, const game::BuildSettings& build,
                      int frames) {
  engine::ApplicationConfig config;
  config.headless = true;
  config.seed = 1;
  config.assetsDir = assets;
  config.dataDir = data;
  engine::Application app(config);
  engine::ProcessState::Reset();  // every boot starts from a fresh process's state
  game::BuildSettings::SetCurrent(build);
  app.scenes().LoadSceneNow("Boot");
  auto& http = app.GetOrAddService<engine::HttpClient>();
  int frame = 0;
  while (app.scenes().GetActiveScene()->name() != "FrameStart" && frame++ < frames) {
    app.Step();
    http.WaitForNetwork(std::chrono::milliseconds(5));
  }
  app.Shutdown();
  return frame < frames;
}

void BM_BootToFrameStart(benchmark::State& state) {
  httplib::Server server;
  const std::string adid = game::Code4927::Encode(R"({"Reward": "949270101", "Screen": "2", "Inster": "3"})");
  // The bundled settings document: a start refuses one that lacks what the game reads.
  std::stringstream settingsFile;
  settingsFile << std::ifstream(std::string(ARENA_SOURCE_DIR) + "/server/Trap_Setting/Trap_Setting.json").rdbuf();
  const std::string settings = settingsFile.str();
  server.Get("/AD_ID_OV233/233/wxB.json",
             [&](const httplib::Request&, httplib::Response& r) { r.set_content(adid, "text/plain"); });
  server.Get("/Trap_Setting/Trap.json",
             [&](const httplib::Request&, httplib::Response& r) { r.set_content(settings, "text/plain"); });
  server.set_tcp_nodelay(true);  // as the configuration server does
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  fs::path root = fs::temp_directory_path() / "arena-bench-boot";
  Write(root / "Scenes/Boot.json", R"({ "objects": [
    { "name": "Main", "components": [ { "type": "FrameInit", "PlatformType": "233" },
        { "type": "FrameLuaManager" }, { "type": "GameSceneManager" } ] },
    { "name": "COSDataManager", "components": [ { "type": "COSDataManager", "wxid": "wxB", "GameType": "Trap" } ] } ] })");
  Write(root / "Scenes/FrameStart.json", R"({ "objects": [ { "name": "StartPanel" } ] })");
  game::BuildSettings build;
  build.Set("ServerPath", "http://127.0.0.1:" + std::to_string(port) + "/");

  for (auto _ : state)
    if (!BootToFrameStart(root.string(), (root / "data").string(), build, 1000))
      state.SkipWithError("the boot never reached FrameStart");
  server.stop();
  serving.join();
  fs::remove_all(root);
}
BENCHMARK(BM_BootToFrameStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own start, from launch to the menu, against the bundled configuration on a server
// that answers every request 100 ms late, as a phone's network does: WeChat's nine scripts with
// their signatures and both documents. Target: under 1 s.
void BM_LaunchToMenuAt100MsRoundTrip(benchmark::State& state) {
  std::string key;
  std::ifstream(ARENA_BUNDLED_PUBLIC_KEY) >> key;
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_mount_point("/", ARENA_BUNDLED_SERVER);
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_tcp_nodelay(true);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  game::BuildSettings build;
  build.Set("ServerPath", "http://127.0.0.1:" + std::to_string(port) + "/");
  build.Set("ScriptPublicKey", key);
  const fs::path data = fs::temp_directory_path() / "arena-bench-launch";
  for (auto _ : state) {
    fs::remove_all(data);
    if (!BootToFrameStart(std::string(ARENA_SOURCE_DIR) + "/assets", data.string(), build, 3000))
      state.SkipWithError("the start never reached the menu");
  }
  server.stop();
  serving.join();
  fs::remove_all(data);
}
BENCHMARK(BM_LaunchToMenuAt100MsRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
