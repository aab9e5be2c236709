#pragma once
// A small volume for the key-value store, without mounting one: while it lives, SQLite's default
// file system is one that lets the files of `folder` hold at most `capacity` bytes together (the
// shared-memory file included), and a write that would grow them past that fails as a full disk
// does (SQLITE_FULL). Stores opened while it lives must be closed before it goes.
#include <cstdint>
#include <filesystem>

namespace testing_support {

class SmallVolume {
 public:
  SmallVolume(std::filesystem::path folder, std::int64_t capacity);
  ~SmallVolume();
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  void SetCapacity(std::int64_t capacity) { capacity_ = capacity; }
  // Bytes the folder's files hold now.
  std::int64_t used() const;
  // Writes refused for lack of room so far.
  int refused() const { return refused_; }

 private:
  friend struct SmallVolumeFile;
  std::filesystem::path folder_;
  std::int64_t capacity_;
  int refused_ = 0;
};

}  // namespace testing_support
