#pragma once
// The configuration server: serves the files below one folder over HTTP on its own threads,
// refusing any path that would leave the folder. Used by arena-config serve and by arena
// to serve its bundled configuration in process.
//
// It stays up for everyone when some clients misbehave: a request must arrive whole within
// `requestArrival` (a client trickling its headers is cut off there, not kept for good) and its
// answer be taken within `responseDelivery`; a pool of workers serves the others meanwhile.
// Several ranges asked of one file are merged, or the whole file is sent when they stay
// apart, so an answer is never larger than its file. A file that cannot be read is answered
// with an error status.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace arena_config {

struct ConfigServerLimits {
  std::chrono::milliseconds requestArrival{5000};
  std::chrono::milliseconds responseDelivery{60000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds keepAlive{5000};
  int workers = 64;
  // The clock the limits are read on; unset, the steady clock. Tests give one of their own.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

class ConfigServer {
 public:
  // Called once per request, from a server thread: method, path, status.
  using RequestLog = std::function<void(const std::string& method, const std::string& path, int status)>;

  explicit ConfigServer(std::string rootDir, RequestLog log = {}, ConfigServerLimits limits = {});
  ~ConfigServer();
  ConfigServer(const ConfigServer&) = delete;
  ConfigServer& operator=(const ConfigServer&) = delete;

  // Binds `host`:`port` (0: a free port) and starts serving; "" when serving, otherwise why not.
  std::string Start(const std::string& host, int port);
  int port() const { return port_; }
  // The base URL of the served folder, ending in "/".
  std::string BaseUrl() const;
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string host_;
  int port_ = 0;
};

}  // namespace arena_config
