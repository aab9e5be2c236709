#pragma once
// The device-local key-value store: integers and strings under string keys, kept in one SQLite
// file, "prefs.db" in the data folder, whose one table support tools can read:
//
//   prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)
//
// A key holds one value: setting an integer clears its string and the other way round, and a
// key read as the other kind gives the caller's default. Every write is its own transaction in
// WAL mode, so a crash or a kill leaves each key with its old value or its new one, never a mix.
//
// Reached as a service (app.GetOrAddService<KeyValueStore>()), or opened on a file by tools and
// tests. A file that cannot be opened, is not a SQLite database, is damaged or holds a prefs
// table of another shape throws StorageError naming the file and the fault; nothing in it is
// changed, so the player's record can still be rescued by hand.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/EngineService.h"

namespace engine {

class Application;

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyValueStore : public EngineService {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens, or makes, prefs.db in the application's data folder (making the folder too).
  explicit KeyValueStore(Application& app);
  // Opens, or makes, the given file.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // The integer under `key`; `defaultValue` when the key is missing or holds a string.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  // The string under `key`; `defaultValue` when the key is missing or holds an integer.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

 private:
  struct Impl;
  std::filesystem::path file_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
