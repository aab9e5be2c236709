#pragma once
// The configuration server: serves the files below one folder over HTTP on a thread of its own,
// refusing any path that would leave the folder. Used by arena-config serve and by arena to serve
// its bundled configuration in process. It may also serve a built web page from a second folder
// on the same origin: a path that names a file there is answered from it ("/" is its
// index.html), every other path from the configuration folder.
//
// It stays up for everyone when some clients misbehave. One thread waits on every connection at
// once, so a client that trickles its request, sits idle or reads its answer slowly holds only
// its own socket, never a worker someone else needs: a request must arrive whole within
// `requestArrival` and its answer be taken within `responseDelivery`, or the client is cut off.
// Files are streamed from disk, never read whole per request. An answer is compressed (Brotli or
// gzip, as the client accepts) once per file while the file is unchanged, on worker threads,
// and only when that makes it smaller; a `X.br` or `X.gz` beside a file is served as its
// compressed form. Several ranges asked of one file are merged, or the whole file is sent when
// they stay apart, so an answer is never larger than its file. A file that cannot be read is
// answered with an error status. Every answer allows a page of any origin to read it (CORS).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace arena_config {

struct ConfigServerLimits {
  std::chrono::milliseconds requestArrival{5000};
  std::chrono::milliseconds responseDelivery{60000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds keepAlive{5000};
  // Threads that compress files; serving never waits on them but for the file they compress.
  int workers = 2;
  // Whether answers are compressed at all. A server whose only client is in the same process
  // (the game's bundled configuration) sends files as they are: the bytes never leave the
  // machine, and compressing them would only cost the start.
  bool compress = true;
  // Connections held at once; past it the one waiting longest for its request is let go.
  std::size_t maxConnections = 8192;
  // The clock the limits are read on; unset, the steady clock. Tests give one of their own.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

class ConfigServer {
 public:
  // Called once per request, from the server's thread: method, path, status.
  using RequestLog = std::function<void(const std::string& method, const std::string& path, int status)>;

  explicit ConfigServer(std::string rootDir, RequestLog log = {}, ConfigServerLimits limits = {});
  ~ConfigServer();
  ConfigServer(const ConfigServer&) = delete;
  ConfigServer& operator=(const ConfigServer&) = delete;

  // Also serves the web page in `pageDir`, ahead of the configuration folder. Before Start.
  void ServeWebPage(std::string pageDir);
  // Binds `host`:`port` (0: a free port) and starts serving; "" when serving, otherwise why not.
  std::string Start(const std::string& host, int port);
  int port() const { return port_; }
  // The base URL of the served folder, ending in "/".
  std::string BaseUrl() const;
  void Stop();

  // Files compressed so far (each file and encoding once while it is unchanged).
  std::size_t compressionsMade() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string host_;
  int port_ = 0;
};

}  // namespace arena_config
