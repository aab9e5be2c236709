#include "engine/platform/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace engine {

namespace {

constexpr int kStartTimeoutMs = 20000;

void StopProcess(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error(std::string("cannot start Xvfb: pipe: ") + std::strerror(errno));
  // Xvfb picks a free display number itself and writes it to this descriptor once it serves.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error(std::string("cannot start Xvfb (is the xvfb package installed?): ") + std::strerror(rc));
  }

  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (true) {
    if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    StopProcess(pid);
    throw std::runtime_error("Xvfb did not come up within " + std::to_string(kStartTimeoutMs / 1000) + " s");
  }
  auto display = std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + number));
  setenv("DISPLAY", display->name_.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return display;
}

VirtualDisplay::~VirtualDisplay() { StopProcess(pid_); }

}  // namespace engine
