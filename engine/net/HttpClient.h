#pragma once
// The engine's HTTP client: asynchronous GETs over http, https and file:// URLs, driven by
// the frame on the main thread (no threads of its own). Reached as a service:
//
//   auto& http = app.GetOrAddService<HttpClient>();
//   auto request = http.Get(url);                        // or http.Download(url)
//   request->OnDone(*this, [](const WebRequest& r) { ... });
//   co_await WaitForRequest(request);                    // from a routine
//
// A request never finishes inside the call that starts it: results and callbacks come in
// the poll at the start of a later frame.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class Application;

class HttpClient : public EngineService {
 public:
  explicit HttpClient(Application& app);
  // Cancels every GET still running: each reads as a connection error, its callbacks do not
  // run (their owners are going too).
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The bounds of requests started without their own.
  HttpLimits& defaultLimits() { return defaultLimits_; }

  std::shared_ptr<DownloadRequest> Download(const std::string& url, std::optional<HttpLimits> limits = {});
  std::shared_ptr<WebRequest> Get(const std::string& url, std::optional<HttpLimits> limits = {});

  // GETs started and not yet finished.
  std::size_t activeCount() const;

  // Once a frame: moves the transfers on and finishes those that ended.
  void ReadInput() override;

  // Blocks until a running GET has something for the next poll, or `atMost` has passed;
  // returns at once when none is running. For headless loops with nothing else to do.
  void WaitForNetwork(std::chrono::milliseconds atMost);

 private:
  struct Transfer;
  struct Impl;
  // Starts `request`; a download drops the body of a failed GET.
  void Start(std::shared_ptr<HttpRequest> request, const HttpLimits& limits, bool keepBodyOnError);
  static void Finish(Transfer& transfer, bool runCallbacks);

  HttpLimits defaultLimits_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
