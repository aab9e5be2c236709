#include "ConfigServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace arena_config {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The file below `root` that `path` names, or empty when it would leave the folder or is
// not a plain file there.
fs::path Resolve(const fs::path& root, const std::string& path) {
  if (path.empty() || path.front() != '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return {};
  fs::path relative = fs::path(path.substr(1)).lexically_normal();
  for (const auto& part : relative)
    if (part == "..") return {};
  std::error_code ec;
  fs::path full = fs::weakly_canonical(root / relative, ec);
  if (ec) return {};
  auto [rootEnd, ignored] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  if (rootEnd != root.end() || !fs::is_regular_file(full, ec)) return {};
  return full;
}

const char* ContentType(const fs::path& p) {
  if (p.extension() == ".json") return "application/json";
  return "text/plain; charset=utf-8";
}

// The file's bytes; false when it cannot be read whole.
bool ReadWhole(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad() || ss.fail()) {
    // An empty file reads nothing and sets failbit on the copy; anything else is a fault.
    std::error_code ec;
    if (fs::file_size(file, ec) != 0 || ec) return false;
  }
  out = ss.str();
  return true;
}

// The ranges of one request in the file's own terms, merged where they overlap or touch.
// One range stays a range; ranges that stay apart are dropped, which sends the whole file, so
// an answer is never larger than its file however many ranges were asked.
void FitRanges(httplib::Ranges& ranges, std::uintmax_t size) {
  if (ranges.size() <= 1) return;
  const auto length = static_cast<ssize_t>(size);
  std::vector<std::pair<ssize_t, ssize_t>> spans;  // first and last byte, inclusive
  for (const auto& [first, last] : ranges) {
    ssize_t b = first, e = last;
    if (b < 0) {  // the last `e` bytes
      b = std::max<ssize_t>(0, length - e);
      e = length - 1;
    } else if (e < 0 || e >= length) {
      e = length - 1;
    }
    if (b <= e && b < length) spans.emplace_back(b, e);
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<ssize_t, ssize_t>> merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  ranges.clear();
  if (merged.size() == 1) ranges.push_back(merged.front());
}

// One connection's socket, read and written within the request's deadlines: a request must
// arrive by its arrival deadline, its answer be taken by its delivery deadline. Waits are cut
// into short slices so that the clock (and a server stopping) is looked at often.
class DeadlineStream : public httplib::Stream {
 public:
  // Every wait ends early once `running` turns false: a stopping server lets go at once.
  DeadlineStream(int sock, const ConfigServerLimits& limits, const std::atomic<bool>& running)
      : sock_(sock), limits_(limits), running_(running) {}

  void BeginRequest() {
    arrival_ = limits_.clock() + limits_.requestArrival;
    delivery_.reset();
  }
  // Waits for a kept-alive connection's next request; false when none comes, or the server stops.
  bool WaitForNextRequest() const { return Wait(POLLIN, limits_.clock() + limits_.keepAlive); }

  bool is_readable() const override { return Wait(POLLIN, arrival_); }
  bool is_writable() const override { return Wait(POLLOUT, DeliveryDeadline()); }

  ssize_t read(char* ptr, size_t size) override {
    if (!Wait(POLLIN, arrival_)) return -1;
    for (;;) {
      const ssize_t n = recv(sock_, ptr, size, 0);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!Wait(POLLOUT, DeliveryDeadline())) return -1;
    for (;;) {
      const ssize_t n = send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(&getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(&getsockname, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  Clock::time_point DeliveryDeadline() const {
    if (!delivery_) delivery_ = limits_.clock() + limits_.responseDelivery;
    return *delivery_;
  }

  bool Wait(short events, Clock::time_point deadline) const {
    constexpr auto kSlice = std::chrono::milliseconds(50);
    for (;;) {
      const auto now = limits_.clock();
      if (now >= deadline || !running_) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      pollfd p{sock_, events, 0};
      const int n = poll(&p, 1, static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), kSlice).count()));
      if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
      if (n < 0 && errno != EINTR) return false;
    }
  }

  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
      const auto* a = reinterpret_cast<const sockaddr_in*>(&address);
      inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
      port = ntohs(a->sin_port);
    } else if (address.ss_family == AF_INET6) {
      const auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
      inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
      port = ntohs(a->sin6_port);
    }
    ip = text;
  }

  int sock_;
  const ConfigServerLimits& limits_;
  const std::atomic<bool>& running_;
  Clock::time_point arrival_;
  mutable std::optional<Clock::time_point> delivery_;
};

// httplib's server with connections served on deadline streams.
class GuardedServer : public httplib::Server {
 public:
  GuardedServer(ConfigServerLimits limits, std::function<void(httplib::Request&)> fitRequest)
      : limits_(std::move(limits)), fitRequest_(std::move(fitRequest)) {
    const int workers = std::max(1, limits_.workers);
    new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
  }
  void MarkStopping() { running_ = false; }

 private:
  bool process_and_close_socket(socket_t sock) override {
    DeadlineStream stream(sock, limits_, running_);
    bool ok = true;
    for (size_t served = 0; served < keep_alive_max_count_; ++served) {
      if (served > 0 && !stream.WaitForNextRequest()) break;
      stream.BeginRequest();
      bool closed = false;
      ok = process_request(stream, served + 1 == keep_alive_max_count_ || !running_, closed, fitRequest_);
      if (!ok || closed) break;
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return ok;
  }

  ConfigServerLimits limits_;
  std::function<void(httplib::Request&)> fitRequest_;
  std::atomic<bool> running_ = true;
};

}  // namespace

struct ConfigServer::Impl {
  fs::path root;
  RequestLog log;
  std::unique_ptr<GuardedServer> server;
  std::thread thread;
  std::atomic<bool> listenEnded = false;
};

ConfigServer::ConfigServer(std::string rootDir, RequestLog log, ConfigServerLimits limits)
    : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  impl_->root = fs::weakly_canonical(rootDir, ec);
  impl_->log = std::move(log);
  if (!limits.clock) limits.clock = [] { return Clock::now(); };
  const fs::path root = impl_->root;
  impl_->server = std::make_unique<GuardedServer>(std::move(limits), [root](httplib::Request& req) {
    fs::path file = Resolve(root, req.path);
    std::error_code ec;
    const std::uintmax_t size = file.empty() ? 0 : fs::file_size(file, ec);
    FitRanges(req.ranges, ec ? 0 : size);
  });
  httplib::Server& server = *impl_->server;
  server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    fs::path file = Resolve(impl_->root, req.path);
    if (file.empty()) {
      res.status = req.path.find("..") != std::string::npos ? 403 : 404;
      return;
    }
    std::string body;
    if (!ReadWhole(file, body)) {
      res.status = 500;
      res.set_content("the file cannot be read\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(std::move(body), ContentType(file));
  });
  // Small answers go out at once rather than waiting on the client's delayed acknowledgement,
  // which otherwise adds tens of milliseconds to every file of a start-up.
  server.set_tcp_nodelay(true);
  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (impl_->log) impl_->log(req.method, req.path, res.status);
  });
}

ConfigServer::~ConfigServer() { Stop(); }

std::string ConfigServer::Start(const std::string& host, int port) {
  std::error_code ec;
  if (!fs::is_directory(impl_->root, ec)) return "the folder " + impl_->root.string() + " does not exist";
  host_ = host;
  httplib::Server& server = *impl_->server;
  if (port == 0)
    port_ = server.bind_to_any_port(host);
  else
    port_ = server.bind_to_port(host, port) ? port : -1;
  if (port_ < 0) {
    port_ = 0;
    return "cannot listen on " + host + ":" + std::to_string(port);
  }
  impl_->thread = std::thread([this] {
    impl_->server->listen_after_bind();
    impl_->listenEnded = true;
  });
  // The server's stop() only takes effect once its accept loop runs: a server stopped before
  // then would wait for a connection forever. So Start returns when the loop is running.
  while (!server.is_running() && !impl_->listenEnded) std::this_thread::yield();
  return "";
}

std::string ConfigServer::BaseUrl() const {
  std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
  return "http://" + host + ":" + std::to_string(port_) + "/";
}

void ConfigServer::Stop() {
  // Connections waiting for a next request let go at once.
  impl_->server->MarkStopping();
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace arena_config
