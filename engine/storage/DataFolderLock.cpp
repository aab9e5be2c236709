#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The process id the holder wrote, or nothing.
std::string HolderOf(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char pid[32] = {};
  const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
  close(fd);
  std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder;
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, Refusal& why) {
  using Kind = Refusal::Kind;
  // The lock is on the folder: a lock on a file in it would be let go when someone deleted the
  // file, and a second game would make a new one and lock that. flock locks belong to the open
  // folder, so a second game (or a second open in this one) is refused.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = {Kind::Fault, Str(folder.string(), ": cannot open the data folder: ", std::strerror(errno))};
    return std::nullopt;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      const std::string holder = HolderOf(folder / kFileName);
      why = {Kind::Taken, Str("another game", holder.empty() ? "" : " (process " + holder + ")",
                              " is using the data folder ", folder.string())};
    } else {
      why = {Kind::Fault, Str(folder.string(), ": cannot lock the data folder: ", std::strerror(error))};
    }
    return std::nullopt;
  }
  DataFolderLock lock(fd);
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    why = {Kind::ReadOnly, Str("the data folder ", folder.string(), " is read-only (", std::strerror(errno), ")")};
    return std::nullopt;
  }
  const std::filesystem::path file = folder / kFileName;
  const int pidFd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (pidFd < 0) {
    why = {Kind::Fault, Str(file.string(), ": cannot write it: ", std::strerror(errno))};
    return std::nullopt;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  [[maybe_unused]] ssize_t written = write(pidFd, pid.data(), pid.size());
  close(pidFd);
  return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
}

}  // namespace engine
