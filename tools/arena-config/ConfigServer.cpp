#include "ConfigServer.h"

#include <brotli/encode.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace arena_config {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A request head larger than this is refused.
constexpr std::size_t kMaxHead = 16 * 1024;
constexpr int kMaxRequestsPerConnection = 100;
// Larger files go out as they are: compressing them would hold a worker for long.
constexpr std::uintmax_t kMaxCompressed = 16u << 20;
constexpr std::size_t kMaxRangeParts = 100;
// The serving thread looks at the clock (and a stopping server) at least this often.
constexpr auto kSlice = std::chrono::milliseconds(50);

// The file below `root` that `path` names, or empty when it would leave the folder or is
// not a plain file there.
fs::path Resolve(const fs::path& root, const std::string& path) {
  if (root.empty() || path.empty() || path.front() != '/' || path.find('\\') != std::string::npos ||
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

struct ContentKind {
  const char* extension;
  const char* type;
  bool compressible;  // false for formats that are compressed already
};

constexpr ContentKind kKinds[] = {
    {".json", "application/json", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".sig", "text/plain; charset=utf-8", true},
    {".html", "text/html; charset=utf-8", true},
    {".htm", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".map", "application/json", true},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", true},
    {".wav", "audio/wav", true},
    {".ttf", "font/ttf", true},
    {".ttc", "font/collection", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".jpeg", "image/jpeg", false},
    {".webp", "image/webp", false},
    {".ogg", "audio/ogg", false},
    {".mp3", "audio/mpeg", false},
    {".woff2", "font/woff2", false},
    {".zip", "application/zip", false},
    // Asked for by their own names, compressed files are files like any other.
    {".gz", "application/gzip", false},
    {".br", "application/octet-stream", false},
};
constexpr ContentKind kUnknownKind{"", "application/octet-stream", true};

const ContentKind& KindOf(const fs::path& p) {
  const std::string extension = p.extension().string();
  for (const ContentKind& kind : kKinds)
    if (extension == kind.extension) return kind;
  return kUnknownKind;
}

enum class Encoding { Brotli, Gzip };
const char* EncodingName(Encoding e) { return e == Encoding::Brotli ? "br" : "gzip"; }
const char* EncodingSuffix(Encoding e) { return e == Encoding::Brotli ? ".br" : ".gz"; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whether an Accept-Encoding value takes `coding` (named, or through "*"), with a weight above 0.
bool Accepts(std::string_view accept, std::string_view coding) {
  std::optional<bool> named, any;
  while (!accept.empty()) {
    const std::size_t comma = accept.find(',');
    std::string_view item = Trim(accept.substr(0, comma));
    accept = comma == std::string_view::npos ? std::string_view{} : accept.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string name = Lower(Trim(item.substr(0, semicolon)));
    bool taken = true;
    if (semicolon != std::string_view::npos) {
      const std::string params = Lower(item.substr(semicolon + 1));
      if (const std::size_t q = params.find("q="); q != std::string::npos)
        taken = std::strtod(params.c_str() + q + 2, nullptr) > 0.0;
    }
    if (name == coding) named = taken;
    if (name == "*") any = taken;
  }
  return named ? *named : any.value_or(false);
}

std::optional<std::string> CompressBrotli(const std::string& in) {
  std::size_t size = BrotliEncoderMaxCompressedSize(in.size());
  if (size == 0) return std::nullopt;
  std::string out(size, '\0');
  // Made once per file, so a high quality pays; the largest files take a faster one.
  const int quality = in.size() <= (1u << 20) ? BROTLI_MAX_QUALITY : 5;
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                             reinterpret_cast<const std::uint8_t*>(in.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::string> CompressGzip(const std::string& in) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// What tells one version of a file from the next.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& st) {
  return {static_cast<std::uintmax_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_dev)};
}

const char* StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 505:
      return "HTTP Version Not Supported";
  }
  return "Error";
}

struct Request {
  std::string method, path;
  bool http10 = false;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

  const std::string* Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
      if (key == name) return &value;
    return nullptr;
  }
  bool WantsKeepAlive() const {
    const std::string* connection = Header("connection");
    const std::string value = connection ? Lower(*connection) : "";
    if (http10) return value.find("keep-alive") != std::string::npos;
    return value.find("close") == std::string::npos;
  }
};

bool PercentDecode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
      return false;
    out += static_cast<char>(std::stoi(std::string(in.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return true;
}

// Reads one request head (without its blank line); 0, or the status that refuses it.
int ParseHead(std::string_view head, Request& req) {
  std::size_t end = head.find("\r\n");
  const std::string_view line = head.substr(0, end);
  const std::size_t s1 = line.find(' '), s2 = line.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return 400;
  req.method = std::string(line.substr(0, s1));
  const std::string_view target = line.substr(s1 + 1, s2 - s1 - 1);
  const std::string_view version = line.substr(s2 + 1);
  if (version == "HTTP/1.0")
    req.http10 = true;
  else if (version != "HTTP/1.1")
    return version.starts_with("HTTP/") ? 505 : 400;
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (!PercentDecode(path, req.path)) return 400;
  while (end != std::string_view::npos) {
    const std::size_t start = end + 2;
    end = head.find("\r\n", start);
    const std::string_view field = head.substr(start, end == std::string_view::npos ? end : end - start);
    if (field.empty()) continue;
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return 400;
    req.headers.emplace_back(Lower(field.substr(0, colon)), std::string(Trim(field.substr(colon + 1))));
  }
  // A configuration server takes no uploads: a request with a body is refused, not skipped.
  const std::string* length = req.Header("content-length");
  if (req.Header("transfer-encoding") || (length && std::strtoull(length->c_str(), nullptr, 10) != 0)) return 400;
  return 0;
}

// The spans (first and last byte, inclusive) of a Range header, merged where they overlap or
// touch. Empty with `satisfiable` true: no usable header, the whole file goes out. One range
// stays a range; ranges that stay apart give the whole file, so an answer is never larger than
// its file however many ranges were asked.
std::vector<std::pair<off_t, off_t>> FitRanges(const std::string* header, off_t size, bool& satisfiable) {
  satisfiable = true;
  if (!header) return {};
  std::string_view value = Trim(*header);
  if (Lower(value.substr(0, 6)) != "bytes=") return {};
  value.remove_prefix(6);
  std::vector<std::pair<off_t, off_t>> spans;
  std::size_t parts = 0;
  while (!value.empty()) {
    if (++parts > kMaxRangeParts) return {};
    const std::size_t comma = value.find(',');
    const std::string_view part = Trim(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    const std::size_t dash = part.find('-');
    if (dash == std::string_view::npos) return {};
    const std::string a(part.substr(0, dash)), b(part.substr(dash + 1));
    if ((!a.empty() && a.find_first_not_of("0123456789") != std::string::npos) ||
        (!b.empty() && b.find_first_not_of("0123456789") != std::string::npos) || (a.empty() && b.empty()))
      return {};
    off_t first, last;
    if (a.empty()) {  // the last `b` bytes
      first = std::max<off_t>(0, size - static_cast<off_t>(std::strtoll(b.c_str(), nullptr, 10)));
      last = size - 1;
    } else {
      first = static_cast<off_t>(std::strtoll(a.c_str(), nullptr, 10));
      last = b.empty() ? size - 1 : std::min<off_t>(size - 1, static_cast<off_t>(std::strtoll(b.c_str(), nullptr, 10)));
    }
    if (first <= last && first < size) spans.emplace_back(first, last);
  }
  if (spans.empty()) {
    satisfiable = false;
    return {};
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<off_t, off_t>> merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  if (merged.size() > 1) merged.clear();
  return merged;
}

using CacheKey = std::pair<std::string, Encoding>;

struct Connection {
  enum class Phase { Reading, Waiting, Writing };
  int fd = -1;
  Phase phase = Phase::Reading;
  bool closed = false;
  bool requestBegun = false;  // bytes of the next request have come
  int served = 0;
  Clock::time_point deadline;
  std::string in;
  std::uint32_t interest = 0;
  // The answer going out: its head, then a span of an open file or a shared body.
  std::string head;
  std::size_t headSent = 0;
  int file = -1;
  off_t fileOffset = 0, fileLeft = 0;
  std::shared_ptr<const std::string> body;
  std::size_t bodySent = 0;
  bool closeAfter = false;
  // The request waiting for its file to be compressed.
  Request pending;
};

struct Job {
  CacheKey key;
  FileStamp stamp;
};

struct JobResult {
  CacheKey key;
  FileStamp stamp;
  bool current = false;                     // the file was still the version the job was made for
  std::shared_ptr<const std::string> body;  // null: compressing did not make it smaller
};

struct Compressed {
  FileStamp stamp;
  std::shared_ptr<const std::string> body;
};

}  // namespace

struct ConfigServer::Impl {
  fs::path root, page;
  RequestLog log;
  ConfigServerLimits limits;

  int listenFd = -1, epollFd = -1, wakeFd = -1;
  std::thread loop;
  std::atomic<bool> running = false;
  bool acceptPaused = false;
  Clock::time_point acceptResumes;
  std::unordered_map<int, Connection> connections;

  // Compression, shared with the workers under `mutex`.
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable jobReady;
  std::deque<Job> jobs;
  std::vector<JobResult> results;
  bool workersStop = false;
  std::atomic<std::size_t> compressions = 0;
  // The serving thread's own.
  std::map<CacheKey, Compressed> cache;
  std::multimap<CacheKey, int> parked;

  void Run();
  void Accept();
  void Close(Connection& c);
  void Watch(Connection& c, std::uint32_t interest);
  void OnEvent(Connection& c, std::uint32_t events);
  void Drive(Connection& c);
  bool StartNextRequest(Connection& c);
  bool Send(Connection& c);
  void Answer(Connection& c, Request& req, bool mayWait);
  void AnswerFile(Connection& c, const Request& req, const fs::path& file, bool mayWait, int& status);
  void Queue(Connection& c, int status, const std::vector<std::pair<std::string, std::string>>& headers,
             bool keepAlive);
  void Refuse(Connection& c, int status, const char* text, bool keepAlive);
  void CheckDeadlines();
  bool EvictOne(int except);
  void TakeResults();
  void Work();
  void Wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wakeFd, &one, sizeof one);
  }
};

void ConfigServer::Impl::Watch(Connection& c, std::uint32_t interest) {
  if (c.closed || c.interest == interest) return;
  epoll_event ev{};
  ev.events = interest;
  ev.data.fd = c.fd;
  epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &ev);
  c.interest = interest;
}

void ConfigServer::Impl::Close(Connection& c) {
  if (c.closed) return;
  c.closed = true;
  if (c.file >= 0) close(c.file);
  c.file = -1;
  epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
}

void ConfigServer::Impl::Accept() {
  for (;;) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) && EvictOne(-1)) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // Out of descriptors with none to let go: new clients wait in the backlog a moment.
        epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
        acceptPaused = true;
        acceptResumes = limits.clock() + kSlice;
      }
      return;
    }
    if (connections.size() >= limits.maxConnections && !EvictOne(-1)) {
      close(fd);
      continue;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Connection& c = connections[fd];
    c = Connection{};
    c.fd = fd;
    c.deadline = limits.clock() + limits.requestArrival;
    c.interest = EPOLLIN | EPOLLRDHUP;
    epoll_event ev{};
    ev.events = c.interest;
    ev.data.fd = fd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
  }
}

// Lets go of the connection that has waited longest for its request: the slowest of clients.
bool ConfigServer::Impl::EvictOne(int except) {
  Connection* oldest = nullptr;
  for (auto& [fd, c] : connections)
    if (!c.closed && fd != except && c.phase == Connection::Phase::Reading &&
        (!oldest || c.deadline < oldest->deadline))
      oldest = &c;
  if (!oldest) return false;
  Close(*oldest);
  connections.erase(oldest->fd);
  return true;
}

void ConfigServer::Impl::OnEvent(Connection& c, std::uint32_t events) {
  if (c.phase == Connection::Phase::Reading && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
    char buffer[16384];
    for (;;) {
      const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        if (!c.requestBegun) {
          c.requestBegun = true;
          c.deadline = limits.clock() + limits.requestArrival;
        }
        c.in.append(buffer, static_cast<std::size_t>(n));
        if (c.in.size() > kMaxHead + sizeof buffer) break;  // enough to tell it is too large
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // The client has gone, or has said all it will: what it asked in full is still answered.
      if (c.in.find("\r\n\r\n") == std::string::npos) return Close(c);
      c.closeAfter = true;
      break;
    }
  } else if (events & (EPOLLHUP | EPOLLERR)) {
    return Close(c);
  }
  Drive(c);
}

// Moves a connection on as far as it goes without waiting.
void ConfigServer::Impl::Drive(Connection& c) {
  while (!c.closed) {
    if (c.phase == Connection::Phase::Writing) {
      if (!Send(c)) return;
    } else if (c.phase == Connection::Phase::Reading) {
      if (!StartNextRequest(c)) return;
    } else {
      return;
    }
  }
}

bool ConfigServer::Impl::StartNextRequest(Connection& c) {
  std::size_t skip = 0;  // blank lines before a request are allowed
  while (c.in.compare(skip, 2, "\r\n") == 0) skip += 2;
  const std::size_t end = c.in.find("\r\n\r\n", skip);
  if (end == std::string::npos) {
    if (c.in.size() <= kMaxHead) return false;
    Refuse(c, 431, "the request head is too large\n", false);
    return true;
  }
  if (end - skip > kMaxHead) {
    Refuse(c, 431, "the request head is too large\n", false);
    return true;
  }
  Request req;
  const int fault = ParseHead(std::string_view(c.in).substr(skip, end - skip), req);
  c.in.erase(0, end + 4);
  ++c.served;
  if (fault) {
    if (log) log(req.method, req.path, fault);
    Refuse(c, fault, "the request cannot be read\n", false);
    return true;
  }
  Answer(c, req, true);
  return c.phase == Connection::Phase::Writing;
}

void ConfigServer::Impl::Queue(Connection& c, int status,
                               const std::vector<std::pair<std::string, std::string>>& headers, bool keepAlive) {
  keepAlive = keepAlive && !c.closeAfter && c.served < kMaxRequestsPerConnection && running;
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  // Any page may read the configuration: it is what every copy of the game downloads.
  head += "Access-Control-Allow-Origin: *\r\n";
  head += "Access-Control-Expose-Headers: Content-Length, Content-Range, Content-Encoding, Accept-Ranges\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  c.head = std::move(head);
  c.headSent = 0;
  c.bodySent = 0;
  c.closeAfter = !keepAlive;
  c.phase = Connection::Phase::Writing;
  c.deadline = limits.clock() + limits.responseDelivery;
  Watch(c, EPOLLOUT);
}

void ConfigServer::Impl::Refuse(Connection& c, int status, const char* text, bool keepAlive) {
  c.body = std::make_shared<const std::string>(text);
  Queue(c, status, {{"Content-Type", "text/plain; charset=utf-8"}, {"Content-Length", std::to_string(c.body->size())}},
        keepAlive);
}

void ConfigServer::Impl::Answer(Connection& c, Request& req, bool mayWait) {
  const bool keepAlive = req.WantsKeepAlive();
  int status = 0;
  if (req.method == "OPTIONS") {
    // A page on another origin asks first whether it may read; it may.
    const std::string* asked = req.Header("access-control-request-headers");
    c.body.reset();
    Queue(c, 204,
          {{"Access-Control-Allow-Methods", "GET, HEAD, OPTIONS"},
           {"Access-Control-Allow-Headers", asked ? *asked : "Range"},
           {"Access-Control-Max-Age", "86400"},
           {"Content-Length", "0"}},
          keepAlive);
    status = 204;
  } else if (req.method != "GET" && req.method != "HEAD") {
    c.body = std::make_shared<const std::string>("only GET, HEAD and OPTIONS are served\n");
    Queue(c, 405,
          {{"Allow", "GET, HEAD, OPTIONS"},
           {"Content-Type", "text/plain; charset=utf-8"},
           {"Content-Length", std::to_string(c.body->size())}},
          keepAlive);
    status = 405;
  } else {
    fs::path file = page.empty() ? fs::path{} : Resolve(page, req.path == "/" ? "/index.html" : req.path);
    if (file.empty()) file = Resolve(root, req.path);
    if (file.empty()) {
      status = req.path.find("..") != std::string::npos ? 403 : 404;
      Refuse(c, status, status == 403 ? "that path leaves the served folder\n" : "no such file\n", keepAlive);
    } else {
      AnswerFile(c, req, file, mayWait, status);
      if (c.phase == Connection::Phase::Waiting) {
        c.pending = std::move(req);
        return;
      }
    }
  }
  if (req.method == "HEAD") {
    c.body.reset();
    if (c.file >= 0) close(c.file);
    c.file = -1;
    c.fileLeft = 0;
  }
  if (log) log(req.method, req.path, status);
}

void ConfigServer::Impl::AnswerFile(Connection& c, const Request& req, const fs::path& file, bool mayWait,
                                    int& status) {
  const bool keepAlive = req.WantsKeepAlive();
  const ContentKind& kind = KindOf(file);
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    status = 500;
    return Refuse(c, status, "the file cannot be read\n", keepAlive);
  }
  const off_t size = st.st_size;
  std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", kind.type}, {"Accept-Ranges", "bytes"}};
  if (kind.compressible) headers.emplace_back("Vary", "Accept-Encoding");
  bool satisfiable = true;
  const std::string* range = req.Header("range");
  const auto spans = FitRanges(range, size, satisfiable);
  if (!satisfiable) {
    close(fd);
    status = 416;
    c.body = std::make_shared<const std::string>("that range is not in the file\n");
    headers = {{"Content-Range", "bytes */" + std::to_string(size)},
               {"Content-Type", "text/plain; charset=utf-8"},
               {"Content-Length", std::to_string(c.body->size())}};
    return Queue(c, status, headers, keepAlive);
  }

  const std::string* accept = req.Header("accept-encoding");
  if (limits.compress && !range && accept && kind.compressible && size > 0) {
    for (Encoding encoding : {Encoding::Brotli, Encoding::Gzip}) {
      if (!Accepts(*accept, EncodingName(encoding))) continue;
      // A compressed copy made beside the file (at least as new as the file) is sent as it is.
      const fs::path beside = file.string() + EncodingSuffix(encoding);
      struct stat bst {};
      const int bfd = open(beside.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (bfd >= 0 && fstat(bfd, &bst) == 0 && S_ISREG(bst.st_mode) && bst.st_mtim.tv_sec >= st.st_mtim.tv_sec) {
        close(fd);
        headers.emplace_back("Content-Encoding", EncodingName(encoding));
        headers.emplace_back("Content-Length", std::to_string(bst.st_size));
        c.file = bfd;
        c.fileOffset = 0;
        c.fileLeft = bst.st_size;
        c.body.reset();
        status = 200;
        return Queue(c, status, headers, keepAlive);
      }
      if (bfd >= 0) close(bfd);
      if (static_cast<std::uintmax_t>(size) > kMaxCompressed) continue;
      const CacheKey key{file.string(), encoding};
      const FileStamp stamp = StampOf(st);
      auto cached = cache.find(key);
      if (cached != cache.end() && cached->second.stamp == stamp) {
        if (!cached->second.body) continue;  // compressing does not make this file smaller
        close(fd);
        headers.emplace_back("Content-Encoding", EncodingName(encoding));
        headers.emplace_back("Content-Length", std::to_string(cached->second.body->size()));
        c.body = cached->second.body;
        status = 200;
        return Queue(c, status, headers, keepAlive);
      }
      if (!mayWait) break;
      // Compressed once on a worker; this client waits for it, everyone else goes on.
      close(fd);
      const bool queued = parked.count(key) > 0;
      parked.emplace(key, c.fd);
      if (!queued) {
        std::lock_guard lock(mutex);
        jobs.push_back({key, stamp});
        jobReady.notify_one();
      }
      c.phase = Connection::Phase::Waiting;
      c.deadline = limits.clock() + limits.responseDelivery;
      Watch(c, 0);  // a client that hangs up meanwhile is still heard (EPOLLHUP)
      return;
    }
  }

  off_t first = 0, length = size;
  status = 200;
  if (!spans.empty()) {
    first = spans.front().first;
    length = spans.front().second - first + 1;
    status = 206;
    headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                              std::to_string(spans.front().second) + "/" + std::to_string(size));
  }
  headers.emplace_back("Content-Length", std::to_string(length));
  c.file = fd;
  c.fileOffset = first;
  c.fileLeft = length;
  c.body.reset();
  Queue(c, status, headers, keepAlive);
}

// Sends what the socket takes; true once the whole answer is out (the connection then reads its
// next request, or is closed).
bool ConfigServer::Impl::Send(Connection& c) {
  auto wouldBlock = [] { return errno == EAGAIN || errno == EWOULDBLOCK; };
  while (c.headSent < c.head.size()) {
    const ssize_t n = send(c.fd, c.head.data() + c.headSent, c.head.size() - c.headSent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return wouldBlock() ? false : (Close(c), false);
    c.headSent += static_cast<std::size_t>(n);
  }
  while (c.body && c.bodySent < c.body->size()) {
    const ssize_t n = send(c.fd, c.body->data() + c.bodySent, c.body->size() - c.bodySent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return wouldBlock() ? false : (Close(c), false);
    c.bodySent += static_cast<std::size_t>(n);
  }
  // Straight from the file to the socket: nothing of it is held in memory here.
  while (c.file >= 0 && c.fileLeft > 0) {
    const ssize_t n =
        sendfile(c.fd, c.file, &c.fileOffset, static_cast<std::size_t>(std::min<off_t>(c.fileLeft, 1 << 20)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return wouldBlock() ? false : (Close(c), false);
    if (n == 0) return Close(c), false;  // the file shrank under us: the answer cannot be whole
    c.fileLeft -= n;
  }
  if (c.file >= 0) close(c.file);
  c.file = -1;
  c.body.reset();
  if (c.closeAfter) {
    Close(c);
    return false;
  }
  c.phase = Connection::Phase::Reading;
  c.requestBegun = !c.in.empty();
  c.deadline = limits.clock() + (c.requestBegun ? limits.requestArrival : limits.keepAlive);
  Watch(c, EPOLLIN | EPOLLRDHUP);
  return true;
}

void ConfigServer::Impl::CheckDeadlines() {
  const auto now = limits.clock();
  for (auto& [fd, c] : connections) {
    if (c.closed || now < c.deadline) continue;
    // A request that did not arrive in time is told so, if the socket takes it at once.
    if (c.phase == Connection::Phase::Reading && c.requestBegun) {
      static constexpr char kLate[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      [[maybe_unused]] ssize_t n = send(c.fd, kLate, sizeof kLate - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    Close(c);
  }
  if (acceptPaused && now >= acceptResumes) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
    acceptPaused = false;
  }
}

void ConfigServer::Impl::TakeResults() {
  std::vector<JobResult> done;
  {
    std::lock_guard lock(mutex);
    done.swap(results);
  }
  for (JobResult& r : done) {
    if (r.current) cache[r.key] = {r.stamp, std::move(r.body)};
    auto [first, last] = parked.equal_range(r.key);
    std::vector<int> waiting;
    for (auto it = first; it != last; ++it) waiting.push_back(it->second);
    parked.erase(first, last);
    for (int fd : waiting) {
      auto it = connections.find(fd);
      if (it == connections.end() || it->second.closed) continue;
      Connection& c = it->second;
      c.phase = Connection::Phase::Reading;
      Request req = std::move(c.pending);
      // Whatever the cache now holds is answered; a file changed meanwhile goes out as it is.
      Answer(c, req, false);
      Drive(c);
    }
  }
}

void ConfigServer::Impl::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      jobReady.wait(lock, [&] { return workersStop || !jobs.empty(); });
      if (workersStop) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    JobResult result{job.key, job.stamp, false, nullptr};
    std::ifstream in(job.key.first, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    struct stat st {};
    const std::string plain = text.str();
    if (in.is_open() && stat(job.key.first.c_str(), &st) == 0 && StampOf(st) == job.stamp &&
        plain.size() == job.stamp.size) {
      result.current = true;
      std::optional<std::string> packed =
          job.key.second == Encoding::Brotli ? CompressBrotli(plain) : CompressGzip(plain);
      if (packed && packed->size() < plain.size())
        result.body = std::make_shared<const std::string>(std::move(*packed));
      ++compressions;
    }
    {
      std::lock_guard lock(mutex);
      results.push_back(std::move(result));
    }
    Wake();
  }
}

void ConfigServer::Impl::Run() {
  // A client that leaves while a file is sent to it must not end the program that serves it:
  // sendfile has no flag to hold the signal back, so this thread keeps SIGPIPE blocked and the
  // write fails with EPIPE instead.
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  epoll_event events[256];
  while (running) {
    const int n = epoll_wait(epollFd, events, 256, static_cast<int>(kSlice.count()));
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listenFd) {
        Accept();
      } else if (fd == wakeFd) {
        std::uint64_t count;
        [[maybe_unused]] ssize_t r = read(wakeFd, &count, sizeof count);
        TakeResults();
      } else if (auto it = connections.find(fd); it != connections.end() && !it->second.closed) {
        OnEvent(it->second, events[i].events);
      }
    }
    CheckDeadlines();
    std::erase_if(connections, [](const auto& entry) { return entry.second.closed; });
  }
  for (auto& [fd, c] : connections) Close(c);
  connections.clear();
}

ConfigServer::ConfigServer(std::string rootDir, RequestLog log, ConfigServerLimits limits)
    : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  impl_->root = fs::weakly_canonical(rootDir, ec);
  impl_->log = std::move(log);
  if (!limits.clock) limits.clock = [] { return Clock::now(); };
  impl_->limits = std::move(limits);
}

ConfigServer::~ConfigServer() { Stop(); }

void ConfigServer::ServeWebPage(std::string pageDir) {
  std::error_code ec;
  impl_->page = fs::weakly_canonical(pageDir, ec);
}

std::size_t ConfigServer::compressionsMade() const { return impl_->compressions; }

std::string ConfigServer::Start(const std::string& host, int port) {
  Impl& s = *impl_;
  std::error_code ec;
  if (!fs::is_directory(s.root, ec)) return "the folder " + s.root.string() + " does not exist";
  if (!s.page.empty() && !fs::is_directory(s.page, ec))
    return "the web page folder " + s.page.string() + " does not exist";
  host_ = host;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const std::string where = host + ":" + service;
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
    return "cannot listen on " + where + ": unknown host";
  std::string error = "cannot listen on " + where;
  for (addrinfo* a = found; a && s.listenFd < 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0)
      s.listenFd = fd;
    else {
      error += std::string(": ") + std::strerror(errno);
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (s.listenFd < 0) return error;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  s.epollFd = epoll_create1(EPOLL_CLOEXEC);
  s.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  for (int fd : {s.listenFd, s.wakeFd}) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(s.epollFd, EPOLL_CTL_ADD, fd, &ev);
  }
  s.running = true;
  s.workersStop = false;
  if (s.limits.compress)
    for (int i = 0; i < std::max(1, s.limits.workers); ++i) s.workers.emplace_back([&s] { s.Work(); });
  s.loop = std::thread([&s] { s.Run(); });
  return "";
}

std::string ConfigServer::BaseUrl() const {
  std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
  return "http://" + host + ":" + std::to_string(port_) + "/";
}

void ConfigServer::Stop() {
  Impl& s = *impl_;
  if (s.running.exchange(false)) s.Wake();
  if (s.loop.joinable()) s.loop.join();
  {
    std::lock_guard lock(s.mutex);
    s.workersStop = true;
    s.jobs.clear();
  }
  s.jobReady.notify_all();
  for (std::thread& t : s.workers) t.join();
  s.workers.clear();
  for (int* fd : {&s.listenFd, &s.epollFd, &s.wakeFd})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}

}  // namespace arena_config
