#pragma once
// One game to a data folder: a lock on "arena.lock" in the folder, held for as long as the
// object lives and let go by the system when the process ends however it ends (a kill
// included), so a folder is never left locked by a game that is gone. The holder's process id
// is written in the file, for the message of the one that finds it taken.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "arena.lock";

  // Takes the lock of `folder` (which must exist). On failure gives nothing and says why in
  // `why`: another process holds it (naming its id when it can), or the lock file cannot be made.
  static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& why);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
