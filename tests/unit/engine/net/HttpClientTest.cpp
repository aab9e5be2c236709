// The HTTP client against a real loopback server: both request flavours, the failures the boot
// chain must survive (404, refused, too slow, too big), file:// reads, callbacks and routines.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestApp.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// An HTTP server on a free loopback port, answering on its own thread while the object lives.
class LoopbackServer {
 public:
  LoopbackServer() {
    // Headers and body leave at once rather than waiting on the client's delayed ACK.
    server_.set_tcp_nodelay(true);
    server_.Get("/ok",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("hello arena", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // Answers after two seconds, or as soon as the server is stopping.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 2s, [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    // The same body without a length up front, so only the bytes themselves can tell.
    server_.Get("/big-stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 4096) {
          sink.done();
          return true;
        }
        const std::string piece(512, 'y');
        return sink.write(piece.data(), piece.size());
      });
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    // stop() only takes effect once the accept loop has begun, a moment after the thread starts.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

// A loopback port that refuses connections: bound, never listening, held for the test's length
// so that nothing else takes it.
class RefusingPort {
 public:
  RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("cannot bind a loopback port");
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// Runs frames until the requests are done, waiting on the network between frames. The loop is
// bounded, so a request that never ends fails the test instead of hanging it.
template <typename... Requests>
void RunUntilDone(Application& app, HttpClient& http, const Requests&... requests) {
  for (int i = 0; i < 1000 && !(requests.isDone() && ...); ++i) {
    http.WaitForNetwork(50ms);
    app.Step();
  }
  ASSERT_TRUE((requests.isDone() && ...)) << "requests still running after 1000 frames";
}

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<LoopbackServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  static std::unique_ptr<LoopbackServer> server;
  testing_support::TestApp app;
  HttpClient& http = app->GetOrAddService<HttpClient>();
};
std::unique_ptr<LoopbackServer> HttpTest::server;

struct Case {
  const char* name;
  // Where to: a server path, a URL made by the test, or a file written by it.
  std::string (*url)(const LoopbackServer& server, const RefusingPort& refusing, const testing_support::TempDir& dir);
  HttpLimits limits;
  WebRequestResult result;
  long status;
  // The web request's body; the download's on success.
  const char* body;
  // Part of the error text of both flavours after the URL; empty for success.
  const char* error;
};

HttpLimits Limits(std::chrono::milliseconds total, size_t maxBody, int redirects = 5) {
  HttpLimits l;
  l.totalTimeout = total;
  l.maxBodyBytes = maxBody;
  l.maxRedirects = redirects;
  return l;
}

const Case kCases[] = {
    {"Success",
     [](auto& s, auto&, auto&) { return s.Url("/ok"); },
     {},
     WebRequestResult::Success,
     200,
     "hello arena",
     ""},
    {"NotFound",
     [](auto& s, auto&, auto&) { return s.Url("/missing"); },
     {},
     WebRequestResult::ProtocolError,
     404,
     "no such page",
     "404"},
    {"Refused",
     [](auto&, auto& r, auto&) { return "http://127.0.0.1:" + std::to_string(r.port()) + "/ok"; },
     {},
     WebRequestResult::ConnectionError,
     0,
     "",
     "connect"},
    // A 300 ms budget against a server that answers after 2 s.
    {"SlowReplyTimedOut", [](auto& s, auto&, auto&) { return s.Url("/slow"); }, Limits(300ms, 1024),
     WebRequestResult::ConnectionError, 0, "", "timed out"},
    {"SizedBodyOverLimit", [](auto& s, auto&, auto&) { return s.Url("/big"); }, Limits(30s, 1024),
     WebRequestResult::ConnectionError, 200, "", "larger than the limit of 1024 bytes"},
    {"StreamedBodyOverLimit", [](auto& s, auto&, auto&) { return s.Url("/big-stream"); }, Limits(30s, 1024),
     WebRequestResult::ConnectionError, 200, "", "larger than the limit of 1024 bytes"},
    {"BodyAtTheLimit", [](auto& s, auto&, auto&) { return s.Url("/big"); }, Limits(30s, 4096),
     WebRequestResult::Success, 200, nullptr, ""},
    {"RedirectFollowed",
     [](auto& s, auto&, auto&) { return s.Url("/moved"); },
     {},
     WebRequestResult::Success,
     200,
     "hello arena",
     ""},
    {"RedirectLoopCut", [](auto& s, auto&, auto&) { return s.Url("/loop"); }, Limits(30s, 1024, 3),
     WebRequestResult::ConnectionError, 302, "", "redirects"},
    // A server may send the game to its own files: such a redirect is refused.
    {"RedirectToLocalFileRefused",
     [](auto& s, auto&, auto&) { return s.Url("/to-file"); },
     {},
     WebRequestResult::ConnectionError,
     302,
     "",
     "\"file\" not supported"},
    {"FileRead",
     [](auto&, auto&, auto& dir) {
       dir.Write("served/Trap_Setting/Brawl.json", "{\"GameSetting\":{}}");
       return "file://" + (dir.path() / "served/Trap_Setting/Brawl.json").string();
     },
     {},
     WebRequestResult::Success,
     0,
     "{\"GameSetting\":{}}",
     ""},
    {"MissingFile",
     [](auto&, auto&, auto& dir) { return "file://" + (dir.path() / "nothing.json").string(); },
     {},
     WebRequestResult::ConnectionError,
     0,
     "",
     "nothing.json"},
    {"UnsupportedScheme",
     [](auto&, auto&, auto&) { return std::string("ftp://127.0.0.1/x"); },
     {},
     WebRequestResult::ConnectionError,
     0,
     "",
     "\"ftp\" not supported"},
};

class HttpCaseTest : public HttpTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HttpCaseTest, BothFlavoursReportTheOutcome) {
  const Case& c = GetParam();
  RefusingPort refusing;
  const std::string url = c.url(*server, refusing, app.dir());
  auto web = http.Get(url, c.limits);
  auto download = http.Download(url, c.limits);
  RunUntilDone(app.app(), http, *web, *download);
  const bool ok = c.result == WebRequestResult::Success;
  const std::string body = c.body ? c.body : std::string(4096, 'x');

  EXPECT_EQ(web->result(), c.result) << web->error();
  EXPECT_EQ(web->responseCode(), c.status);
  EXPECT_EQ(web->text(), body);
  EXPECT_EQ(download->text(), ok ? body : "") << "a failed download hands back no text";
  for (const std::string& error : {web->error(), download->error()}) {
    if (ok) {
      EXPECT_EQ(error, "");
    } else {
      ASSERT_TRUE(error.starts_with(url + ": ")) << error;
      EXPECT_NE(error.find(c.error, url.size()), std::string::npos) << error;
    }
  }
  EXPECT_EQ(http.activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HttpCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Listener : Component {
  int calls = 0;
};

TEST_F(HttpTest, CallbacksRunOnceInALaterFrameAndMayStartMoreRequests) {
  auto first = http.Get(server->Url("/ok"));
  std::shared_ptr<DownloadRequest> second;
  int calls = 0;
  first->OnDone([&](const WebRequest& r) {
    ++calls;
    EXPECT_EQ(r.text(), "hello arena");
    second = http.Download(server->Url("/moved"));
  });
  EXPECT_EQ(calls, 0) << "nothing finishes inside the call that starts it";
  RunUntilDone(app.app(), http, *first);
  ASSERT_TRUE(second);
  RunUntilDone(app.app(), http, *second);
  EXPECT_EQ(second->text(), "hello arena");
  EXPECT_EQ(calls, 1);

  // A callback added to a finished request runs at once.
  int late = 0;
  first->OnDone([&](const WebRequest&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(HttpTest, ACallbackWhoseOwnerWasDestroyedIsSkipped) {
  auto* listener = GameObject::Create("Panel")->AddComponent<Listener>();
  auto request = http.Get(server->Url("/ok"));
  int owned = 0, unowned = 0;
  request->OnDone(*listener, [&owned, listener](const WebRequest&) {
    ++owned;
    ++listener->calls;
  });
  request->OnDone([&](const WebRequest&) { ++unowned; });
  Object::DestroyImmediate(listener->gameObject());
  RunUntilDone(app.app(), http, *request);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(unowned, 1);
  EXPECT_EQ(request->result(), WebRequestResult::Success);
}

struct Fetcher : Component {
  std::shared_ptr<DownloadRequest> request;
  std::string text = "not yet";
  Routine Fetch(HttpClient& http, std::string url) {
    request = http.Download(url);
    co_await WaitForRequest(request);
    text = request->text();
  }
};

TEST_F(HttpTest, ARoutineWaitsForItsDownload) {
  auto* fetcher = GameObject::Create("Loader")->AddComponent<Fetcher>();
  fetcher->StartRoutine(fetcher->Fetch(http, server->Url("/ok")));
  EXPECT_EQ(fetcher->text, "not yet");
  RunUntilDone(app.app(), http, *fetcher->request);
  EXPECT_EQ(fetcher->text, "hello arena");
}

TEST_F(HttpTest, ShuttingDownCancelsRunningRequestsWithoutCallingBack) {
  auto owned = std::make_unique<testing_support::TestApp>();
  auto& client = (*owned)->GetOrAddService<HttpClient>();
  auto request = client.Get(server->Url("/slow"));
  int calls = 0;
  request->OnDone([&](const WebRequest&) { ++calls; });
  (*owned)->Step();
  owned.reset();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(request->error().find("cancelled"), std::string::npos) << request->error();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, UnboundedLimitsAreRefused) {
  HttpLimits noTimeout;
  noTimeout.totalTimeout = 0ms;
  EXPECT_THROW(http.Get(server->Url("/ok"), noTimeout), std::invalid_argument);
  HttpLimits noBody;
  noBody.maxBodyBytes = 0;
  EXPECT_THROW(http.Download(server->Url("/ok"), noBody), std::invalid_argument);
  EXPECT_EQ(http.activeCount(), 0u);
}

}  // namespace
