#include "tests/support/FaultServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Waits up to `ms` for the peer to close or send; true when it did.
bool PeerActs(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

FaultServer::FaultServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 16) != 0)
    throw std::runtime_error("the fault server cannot listen");
  socklen_t length = sizeof a;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

FaultServer::~FaultServer() {
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

void FaultServer::Put(const std::string& path, const std::string& body) {
  std::lock_guard lock(mutex_);
  answers_[path] = {200, body, false, Fault::Reset};
}

void FaultServer::PutStatus(const std::string& path, int status) {
  std::lock_guard lock(mutex_);
  answers_[path] = {status, "status " + std::to_string(status), false, Fault::Reset};
}

void FaultServer::PutFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  answers_[path] = {200, "", true, fault};
}

std::vector<std::string> FaultServer::asked() {
  std::lock_guard lock(mutex_);
  return asked_;
}

void FaultServer::Serve() {
  // Each connection on a thread of its own, as a real server answers clients side by side: a
  // fault kept up on one request does not hold back the others the start asks at the same time.
  std::vector<std::thread> answering;
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    answering.emplace_back([this, fd] {
      Answer(fd);
      close(fd);
    });
  }
  for (std::thread& t : answering) t.join();
}

void FaultServer::Answer(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (!PeerActs(fd, 5000)) return;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  struct Answer answer;
  bool known = false;
  {
    std::lock_guard lock(mutex_);
    asked_.push_back(path);
    if (auto it = answers_.find(path); it != answers_.end()) {
      answer = it->second;
      known = true;
    }
  }
  if (!known) answer = {404, "no such file", false, Fault::Reset};
  if (!answer.faulty) {
    SendAll(fd, "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\nContent-Length: " +
                    std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
    return;
  }
  switch (answer.fault) {
    case Fault::Reset: {
      linger hard{1, 0};  // closing now sends a reset
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      return;
    }
    case Fault::NoAnswer:
      // Until the client hangs up (or the test ends).
      while (!stopping_ && !PeerActs(fd, 50)) {
      }
      return;
    case Fault::Truncated:
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
      return;
    case Fault::Endless: {
      if (!SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
      const std::string chunk(16384, 'x');
      while (!stopping_ && SendAll(fd, chunk)) {
      }
      return;
    }
    case Fault::Oversized:
      SendAll(fd,
              "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\nConnection: close\r\n\r\n" + std::string(4096, 'x'));
      while (!stopping_ && !PeerActs(fd, 50)) {
      }
      return;
  }
}

}  // namespace testing_support
