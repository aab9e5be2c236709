// The configuration server under misbehaving clients: clients that trickle their headers, sit
// idle or read slowly starve no one however many they are, and the tricklers are cut off at the
// arrival bound; ranges never make an answer larger than its file, and a file that cannot be
// read is an error, not an empty success. Answers are compressed once per file and only when
// smaller, and a web page is served beside the configuration with the types a browser needs.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ConfigServer.h"
#include "tests/support/TestApp.h"

namespace {

using namespace std::chrono_literals;

// The server's clock, moved on by the test alone.
struct TestClock {
  std::atomic<long long> ns{0};
  std::function<std::chrono::steady_clock::time_point()> Fn() {
    return [this] { return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns.load())); };
  }
  void Advance(std::chrono::milliseconds by) { ns += std::chrono::nanoseconds(by).count(); }
};

// A raw connection to the server, for clients that do not behave.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  // A bound on the test's own waits, should the server never answer.
  timeval limit{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

class ConfigServerTest : public ::testing::Test {
 protected:
  void Serve(arena_config::ConfigServerLimits limits = {}, bool withPage = false) {
    limits.clock = clock.Fn();
    server = std::make_unique<arena_config::ConfigServer>(dir.path().string(), nullptr, limits);
    if (withPage) server->ServeWebPage(page.path().string());
    ASSERT_EQ(server->Start("127.0.0.1", 0), "");
  }
  // A GET as the game's client makes it; `raw` keeps a compressed body as it came.
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}, bool raw = false) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    client.set_decompress(!raw);
    return client.Get(path.c_str(), headers);
  }
  testing_support::TempDir dir;
  testing_support::TempDir page;
  TestClock clock;
  std::unique_ptr<arena_config::ConfigServer> server;
};

TEST_F(ConfigServerTest, ClientsTricklingTheirHeadersStarveNoOneAndAreCutOffAtTheBound) {
  dir.Write("Region/city.txt", "深圳");
  Serve();
  std::vector<int> slow;
  for (int i = 0; i < 20; ++i) {
    const int fd = Connect(server->port());
    ASSERT_GE(fd, 0);
    const std::string part = "GET /Region/city.txt HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::to_string(i);
    ASSERT_EQ(send(fd, part.data(), part.size(), 0), static_cast<ssize_t>(part.size()));
    slow.push_back(fd);
  }
  // The twenty hold their connections open; three normal clients are served meanwhile.
  for (int i = 0; i < 3; ++i) {
    auto r = Get("/Region/city.txt");
    ASSERT_TRUE(r) << "a normal client was not served while slow ones held on";
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "深圳");
  }
  // Past the bound on a request's arrival, the server answers each with 400 and hangs up. (A
  // connection a worker took up only after the clock moved counts from then: the clock moves
  // by the bound again until every one is gone.)
  std::vector<std::string> answers(slow.size());
  std::vector<bool> open(slow.size(), true);
  for (int round = 0; round < 5 && std::count(open.begin(), open.end(), true) > 0; ++round) {
    clock.Advance(5001ms);
    for (size_t i = 0; i < slow.size(); ++i) {
      for (pollfd p{slow[i], POLLIN, 0}; open[i] && poll(&p, 1, 200) > 0; p.revents = 0) {
        char buffer[512];
        const ssize_t n = recv(slow[i], buffer, sizeof buffer, 0);
        if (n <= 0) open[i] = false;
        if (n > 0) answers[i].append(buffer, static_cast<size_t>(n));
      }
    }
  }
  for (size_t i = 0; i < slow.size(); ++i) {
    EXPECT_FALSE(open[i]) << "slow client " << i << " was kept past the bound";
    EXPECT_TRUE(answers[i].empty() || answers[i].starts_with("HTTP/1.1 400")) << answers[i];
    close(slow[i]);
  }
  auto r = Get("/Region/city.txt");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

TEST_F(ConfigServerTest, RangesAreMergedOrTheWholeFileSentNeverMore) {
  const std::string big(1 << 20, 'b');
  dir.Write("big.bin", big);
  dir.Write("small.txt", "hello world");
  Serve();
  std::string fifty = "bytes=";
  for (int i = 0; i < 50; ++i) fifty += (i ? "," : "") + std::string("0-") + std::to_string(big.size() - 1);
  struct Case {
    const char* file;
    std::string range;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"/big.bin", fifty, 206, big},
      {"/small.txt", "bytes=0-4,3-8", 206, "hello wor"},
      {"/small.txt", "bytes=0-4,5-7", 206, "hello wo"},
      {"/small.txt", "bytes=-3,-5", 206, "world"},
      {"/small.txt", "bytes=0-1,5-6", 200, "hello world"},
      {"/small.txt", "bytes=2-4", 206, "llo"},
  };
  for (const Case& c : cases) {
    auto r = Get(c.file, {{"Range", c.range}});
    ASSERT_TRUE(r) << c.range.substr(0, 40);
    EXPECT_EQ(r->status, c.status) << c.range.substr(0, 40);
    EXPECT_EQ(r->body.size(), c.body.size()) << c.range.substr(0, 40);
    EXPECT_EQ(r->body, c.body) << c.range.substr(0, 40);
  }
}

TEST_F(ConfigServerTest, AFileThatCannotBeReadIsAnErrorNotAnEmptyAnswer) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
  dir.Write("Trap_Setting/Trap_Setting.json", "{}");
  std::filesystem::permissions(dir.path() / "Trap_Setting/Trap_Setting.json", std::filesystem::perms::none);
  Serve();
  auto r = Get("/Trap_Setting/Trap_Setting.json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  std::filesystem::permissions(dir.path() / "Trap_Setting/Trap_Setting.json", std::filesystem::perms::owner_all);
}

TEST_F(ConfigServerTest, AnEmptyFileIsServedEmpty) {
  dir.Write("empty.txt", "");
  Serve();
  auto r = Get("/empty.txt");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "");
}

TEST_F(ConfigServerTest, HundredsOfSlowIdleAndSlowReadingClientsStarveNoOne) {
  dir.Write("Region/city.txt", "深圳");
  dir.Write("big.bin", std::string(8 << 20, 'b'));
  Serve();
  std::vector<int> held;
  auto hold = [&](const std::string& sent, bool readsSlowly) {
    const int fd = Connect(server->port());
    ASSERT_GE(fd, 0);
    if (readsSlowly) {
      const int small = 4096;
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    if (!sent.empty()) ASSERT_EQ(send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
    held.push_back(fd);
  };
  // Far more than any pool of workers: tricklers, idle connections, readers of a big file
  // that take nothing of it.
  for (int i = 0; i < 150; ++i) hold("GET /Region/city.txt HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::to_string(i), false);
  for (int i = 0; i < 100; ++i) hold("", false);
  for (int i = 0; i < 30; ++i) hold("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n", true);
  for (int i = 0; i < 3; ++i) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(5, 0);
    auto r = client.Get("/Region/city.txt");
    ASSERT_TRUE(r) << "a normal client waited behind the slow ones";
    EXPECT_EQ(r->body, "深圳");
  }
  for (int fd : held) close(fd);
}

// A game that quits while its file is on the way drops the connection under the server's feet;
// the program serving it (the game itself, with the bundled configuration) goes on.
TEST_F(ConfigServerTest, AClientLeavingInTheMiddleOfAFileEndsNothingButItsAnswer) {
  dir.Write("big.bin", std::string(8 << 20, 'b'));
  dir.Write("Region/city.txt", "深圳");
  Serve();
  for (int i = 0; i < 20; ++i) {
    const int fd = Connect(server->port());
    ASSERT_GE(fd, 0);
    const std::string ask = "GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(send(fd, ask.data(), ask.size(), 0), static_cast<ssize_t>(ask.size()));
    char first[4096];
    ASSERT_GT(recv(fd, first, sizeof first, 0), 0);
    // Gone at once, with a reset rather than a goodbye.
    linger gone{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &gone, sizeof gone);
    close(fd);
  }
  auto r = Get("/Region/city.txt");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "深圳");
}

TEST_F(ConfigServerTest, AFileIsCompressedOnceWhileUnchangedAndOnlyWhenThatMakesItSmaller) {
  std::string settings = R"({"GameSetting": [)";
  for (int i = 0; i < 300; ++i) settings += R"({"RoleName": "fighter", "Attack": )" + std::to_string(i) + "},";
  settings += "{}]}";
  // So short that any compressed form is longer.
  const std::string tiny = "k9Fz2QwXr7Lm";
  dir.Write("Trap_Setting/T.json", settings);
  dir.Write("Region/tiny.txt", tiny);
  Serve();
  struct Case {
    const char* path;
    const char* accept;
    const char* encoding;  // "" for the file as it is
  };
  const Case cases[] = {
      {"/Trap_Setting/T.json", "gzip, deflate, br", "br"},
      {"/Trap_Setting/T.json", "gzip", "gzip"},
      {"/Trap_Setting/T.json", "br;q=0, gzip", "gzip"},
      {"/Trap_Setting/T.json", "identity", ""},
      {"/Region/tiny.txt", "br", ""},
      {"/Region/tiny.txt", "gzip", ""},
  };
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " accepting " + c.accept);
      const std::string& file = std::string(c.path).ends_with(".json") ? settings : tiny;
      auto raw = Get(c.path, {{"Accept-Encoding", c.accept}}, true);
      ASSERT_TRUE(raw);
      EXPECT_EQ(raw->status, 200);
      EXPECT_EQ(raw->get_header_value("Content-Encoding"), c.encoding);
      if (*c.encoding)
        EXPECT_LT(raw->body.size(), file.size() / 4);
      else
        EXPECT_EQ(raw->body, file) << "never made larger";
      auto decoded = Get(c.path, {{"Accept-Encoding", c.accept}});
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->body, file);
    }
  }
  EXPECT_EQ(server->compressionsMade(), 4u) << "each file once per encoding, however often it is asked for";

  // A changed file is compressed again, and never answered from the old copy.
  settings.replace(settings.find("fighter"), 7, "warrior");
  dir.Write("Trap_Setting/T.json", settings);
  const auto file = dir.path() / "Trap_Setting/T.json";
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + 2s);
  auto changed = Get("/Trap_Setting/T.json", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->body, settings);
  EXPECT_EQ(server->compressionsMade(), 5u);
}

// The game's bundled server: its client is the game itself, and it sends every file as it is,
// whatever the client accepts, a compressed copy beside the file included.
TEST_F(ConfigServerTest, AServerThatCompressesNothingSendsEveryFileAsItIs) {
  std::string settings(20000, 'a');
  dir.Write("Trap_Setting/T.json", settings);
  dir.Write("Trap_Setting/T.json.br", "not this");
  arena_config::ConfigServerLimits limits;
  limits.compress = false;
  Serve(limits);
  for (const char* accept : {"gzip, deflate, br", "gzip", "identity"}) {
    auto raw = Get("/Trap_Setting/T.json", {{"Accept-Encoding", accept}}, true);
    ASSERT_TRUE(raw) << accept;
    EXPECT_EQ(raw->status, 200);
    EXPECT_EQ(raw->get_header_value("Content-Encoding"), "") << accept;
    EXPECT_EQ(raw->body, settings) << accept;
  }
  EXPECT_EQ(server->compressionsMade(), 0u);
}

TEST_F(ConfigServerTest, AWebPageIsServedBesideTheConfigurationWithTheTypesABrowserNeeds) {
  std::string wasm = std::string("\0asm\1\0\0\0", 8);
  for (int i = 0; i < 2000; ++i) wasm += "code";
  page.Write("index.html", "<!doctype html><title>arena</title>");
  page.Write("arena.js", "var Module = {};");
  page.Write("arena.wasm", wasm);
  page.Write("arena.wasm.br", "made by the build, at its best quality");
  page.Write("arena.data", std::string(64, '\x7f'));
  dir.Write("Trap_Setting/T.json", R"({"SoundSetting": {}})");
  dir.Write("index.html", "the configuration folder's own");
  Serve({}, true);
  struct Case {
    const char* path;
    const char* accept;
    int status;
    const char* type;
    const char* encoding;
    std::string body;
  };
  const Case cases[] = {
      {"/", "", 200, "text/html; charset=utf-8", "", "<!doctype html><title>arena</title>"},
      {"/index.html", "", 200, "text/html; charset=utf-8", "", "<!doctype html><title>arena</title>"},
      {"/arena.js", "", 200, "text/javascript; charset=utf-8", "", "var Module = {};"},
      {"/arena.wasm", "", 200, "application/wasm", "", wasm},
      {"/arena.wasm", "gzip, br", 200, "application/wasm", "br", "made by the build, at its best quality"},
      {"/arena.wasm.br", "br", 200, "application/octet-stream", "", "made by the build, at its best quality"},
      {"/arena.data", "", 200, "application/octet-stream", "", std::string(64, '\x7f')},
      {"/Trap_Setting/T.json", "", 200, "application/json", "", R"({"SoundSetting": {}})"},
      {"/missing.js", "", 404, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " accepting " + c.accept);
    httplib::Headers headers = {{"Origin", "http://elsewhere.example"}};
    if (*c.accept) headers.emplace("Accept-Encoding", c.accept);
    auto r = Get(c.path, headers, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*") << "a page on another origin may read it";
    if (c.status != 200) continue;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding);
    EXPECT_EQ(r->body, c.body);
  }
  httplib::Client client("127.0.0.1", server->port());
  auto head = client.Head("/arena.js");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), "16");
  EXPECT_TRUE(head->body.empty());
  auto preflight = client.Options("/Trap_Setting/T.json", {{"Origin", "http://elsewhere.example"},
                                                           {"Access-Control-Request-Method", "GET"},
                                                           {"Access-Control-Request-Headers", "range"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "range");
}

}  // namespace
