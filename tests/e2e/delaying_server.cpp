// arena-delaying-server DIR: serves the files below DIR on a free loopback port, as the
// configuration server does, but answers every request only after a random 0 to 300 ms, the
// way a slow and busy network would. Prints its base URL ("http://127.0.0.1:PORT/") on the
// first line of its output and serves until it is stopped. A tool for the end-to-end tests:
// a seeded game must play the same rounds however its downloads arrive.
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

namespace {
httplib::Server* g_server = nullptr;
void Stop(int) {
  if (g_server) g_server->stop();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: arena-delaying-server DIR\n";
    return 2;
  }
  httplib::Server server;
  if (!server.set_mount_point("/", argv[1])) {
    std::cerr << "arena-delaying-server: cannot serve " << argv[1] << "\n";
    return 1;
  }
  std::mutex lock;
  std::mt19937 random{std::random_device{}()};
  server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
    int delay = 0;
    {
      std::lock_guard<std::mutex> hold(lock);
      delay = std::uniform_int_distribution<int>(0, 300)(random);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // A slow network delays every request at once rather than one after another: each waits on a
  // thread of its own, and none holds a thread idle between requests. (The game asks for its
  // files together, and the test starts ten games at once.)
  server.new_task_queue = [] { return new httplib::ThreadPool(128); };
  server.set_keep_alive_max_count(1);
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "arena-delaying-server: cannot bind a loopback port\n";
    return 1;
  }
  g_server = &server;
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  std::cout << "http://127.0.0.1:" << port << "/" << std::endl;
  server.listen_after_bind();
  return 0;
}
