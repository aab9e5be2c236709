#include "ConfigServer.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace arena_config {

namespace fs = std::filesystem;

struct ConfigServer::Impl {
  fs::path root;
  RequestLog log;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listenEnded = false;
};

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
}  // namespace

ConfigServer::ConfigServer(std::string rootDir, RequestLog log) : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  impl_->root = fs::weakly_canonical(rootDir, ec);
  impl_->log = std::move(log);
  impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    fs::path file = Resolve(impl_->root, req.path);
    if (file.empty()) {
      res.status = req.path.find("..") != std::string::npos ? 403 : 404;
      return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    res.set_content(ss.str(), ContentType(file));
  });
  // Small answers go out at once rather than waiting on the client's delayed acknowledgement,
  // which otherwise adds tens of milliseconds to every file of a start-up.
  impl_->server.set_tcp_nodelay(true);
  impl_->server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (impl_->log) impl_->log(req.method, req.path, res.status);
  });
}

ConfigServer::~ConfigServer() { Stop(); }

std::string ConfigServer::Start(const std::string& host, int port) {
  std::error_code ec;
  if (!fs::is_directory(impl_->root, ec)) return "the folder " + impl_->root.string() + " does not exist";
  host_ = host;
  if (port == 0)
    port_ = impl_->server.bind_to_any_port(host);
  else
    port_ = impl_->server.bind_to_port(host, port) ? port : -1;
  if (port_ < 0) {
    port_ = 0;
    return "cannot listen on " + host + ":" + std::to_string(port);
  }
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->listenEnded = true;
  });
  // The server's stop() only takes effect once its accept loop runs: a server stopped before
  // then would wait for a connection forever. So Start returns when the loop is running.
  while (!impl_->server.is_running() && !impl_->listenEnded) std::this_thread::yield();
  return "";
}

std::string ConfigServer::BaseUrl() const {
  std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
  return "http://" + host + ":" + std::to_string(port_) + "/";
}

void ConfigServer::Stop() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace arena_config
