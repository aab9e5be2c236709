#pragma once
// One game to a data folder: a lock on the folder itself, held for as long as the object lives
// and let go by the system when the process ends however it ends (a kill included), so a folder
// is never left locked by a game that is gone. Deleting files in the folder does not free it.
// The holder's process id is written in "arena.lock" in the folder, for the message of the one
// that finds it taken.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "arena.lock";

  // Why a folder could not be had.
  struct Refusal {
    enum class Kind {
      Taken,     // another process holds it (named by its id when it can be)
      ReadOnly,  // the folder cannot be written
      Fault,     // it cannot be opened or locked
    };
    Kind kind = Kind::Fault;
    std::string text;
  };

  // Takes the lock of `folder` (which must exist). On failure gives nothing and says why.
  static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder, Refusal& why);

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
