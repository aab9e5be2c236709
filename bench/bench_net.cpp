// 100 GETs of a 10 KB document from a loopback server, the size of a settings document: one
// after another as the boot chain fetches them, and all started in one frame.
// Target: at most 100 ms for the hundred.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;

constexpr int kGets = 100;
constexpr size_t kBodyBytes = 10 * 1024;

class DocumentServer {
 public:
  DocumentServer() {
    // Sent as it is: a compressing server would add its own compression time (a few ms per
    // document for brotli) to a figure meant for the client and the loopback.
    server_.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kBodyBytes, 'd'), "application/octet-stream");
    });
    // Headers and body leave at once rather than waiting on the client's delayed ACK.
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      ended_ = true;
    });
  }
  ~DocumentServer() {
    while (!server_.is_running() && !ended_) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/doc"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> ended_ = false;
};

// Frames run until every request is done, idling on the network between them.
template <typename Requests>
bool RunUntilDone(Application& app, HttpClient& http, const Requests& requests) {
  auto allDone = [&] {
    for (auto& r : requests)
      if (!r->isDone()) return false;
    return true;
  };
  for (int i = 0; i < 100000 && !allDone(); ++i) {
    http.WaitForNetwork(100ms);
    app.Step();
  }
  for (auto& r : requests)
    if (r->result() != WebRequestResult::Success || r->text().size() != kBodyBytes) return false;
  return true;
}

void BM_HundredLoopbackGetsInTurn(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  DocumentServer server;
  Application app;
  auto& http = app.GetOrAddService<HttpClient>();
  for (auto _ : state) {
    for (int i = 0; i < kGets; ++i) {
      const std::vector<std::shared_ptr<WebRequest>> one{http.Get(server.url())};
      if (!RunUntilDone(app, http, one)) {
        state.SkipWithError(one[0]->error().c_str());
        return;
      }
    }
  }
}
BENCHMARK(BM_HundredLoopbackGetsInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HundredLoopbackGetsAtOnce(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  DocumentServer server;
  Application app;
  auto& http = app.GetOrAddService<HttpClient>();
  for (auto _ : state) {
    std::vector<std::shared_ptr<WebRequest>> all;
    for (int i = 0; i < kGets; ++i) all.push_back(http.Get(server.url()));
    if (!RunUntilDone(app, http, all)) {
      state.SkipWithError("a GET failed");
      return;
    }
  }
}
BENCHMARK(BM_HundredLoopbackGetsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
