// The configuration server under misbehaving clients: clients that trickle their headers are
// cut off at the arrival bound while everyone else is served, ranges never make an answer
// larger than its file, and a file that cannot be read is an error, not an empty success.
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
  void Serve(arena_config::ConfigServerLimits limits = {}) {
    limits.clock = clock.Fn();
    server = std::make_unique<arena_config::ConfigServer>(dir.path().string(), nullptr, limits);
    ASSERT_EQ(server->Start("127.0.0.1", 0), "");
  }
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    return client.Get(path.c_str(), headers);
  }
  testing_support::TempDir dir;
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

}  // namespace
