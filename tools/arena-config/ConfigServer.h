#pragma once
// The configuration server: serves the files below one folder over HTTP on its own thread,
// refusing any path that would leave the folder. Used by arena-config serve and by arena
// to serve its bundled configuration in process.
#include <functional>
#include <memory>
#include <string>

namespace arena_config {

class ConfigServer {
 public:
  // Called once per request, from the server's thread: method, path, status.
  using RequestLog = std::function<void(const std::string& method, const std::string& path, int status)>;

  explicit ConfigServer(std::string rootDir, RequestLog log = {});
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
