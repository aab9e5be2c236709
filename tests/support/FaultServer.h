#pragma once
// An HTTP server on loopback, in process, that answers each path as the test says: a file, an
// error status, or one of the faults a network or a broken server brings (a reset, an answer
// that never comes, a body cut short, one that never ends, one over any cap). Each connection
// on a thread of its own, answered and closed.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FaultServer {
 public:
  enum class Fault {
    Reset,      // the connection is reset once the request is read
    NoAnswer,   // nothing is sent until the client gives up
    Truncated,  // a Content-Length of 1000 and 10 bytes, then the end
    Endless,    // a body without a length that never stops
    Oversized,  // a Content-Length of 1 GiB
  };

  FaultServer();
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void Put(const std::string& path, const std::string& body);
  void PutStatus(const std::string& path, int status);
  void PutFault(const std::string& path, Fault fault);
  std::vector<std::string> asked();

 private:
  struct Answer {
    int status = 200;
    std::string body;
    bool faulty = false;
    Fault fault = Fault::Reset;
  };
  void Serve();
  void Answer(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, struct Answer> answers_;
  std::vector<std::string> asked_;
};

}  // namespace testing_support
