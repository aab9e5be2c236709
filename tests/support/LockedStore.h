#pragma once
// Another program keeping the store's file locked so that even reads wait, as a support tool in a
// long transaction does on a file in rollback mode: the file is switched to that mode (which
// needs nobody else to have it open) and held in an exclusive transaction until LetGo.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace testing_support {

class LockedStore {
 public:
  explicit LockedStore(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~LockedStore() { LetGo(); }
  LockedStore(const LockedStore&) = delete;
  LockedStore& operator=(const LockedStore&) = delete;

  void LetGo() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
