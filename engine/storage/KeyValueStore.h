#pragma once
// The device-local key-value store: integers and strings under string keys, kept in one SQLite
// file, "prefs.db" in the data folder, whose one table support tools can read:
//
//   prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)
//
// A key holds one value: setting an integer clears its string and the other way round, and a
// key read as the other kind gives the caller's default. Every write is its own transaction in
// WAL mode, so a crash or a kill leaves each key with its old value or its new one, never a mix.
// The table is made in a transaction of its own, so two programs opening a new file at once
// cannot both make it.
//
// Reached as a service (app.GetOrAddService<KeyValueStore>()), or opened on a file by tools and
// tests. Faults throw StorageError naming the file and what was wrong, of two kinds:
//  - Damaged: the file is not a store the game can use (not a SQLite database, damaged pages, a
//    database without the prefs table or with one of another shape, a folder, a link to
//    nothing). Opened on a file, nothing in it is changed. The service of an Application moves
//    such a file aside under a new name instead (never deleting it, so the player's record can
//    still be rescued by hand), makes a fresh store, and says where the old one went.
//  - Unavailable: the store cannot be used now (a lock held by another program longer than the
//    busy timeout, a full disk, an I/O error, a folder it may not write). A file it may only
//    read is opened for reading: its values read as usual and each write throws.
//
// Room on the disk: a write that finds none (a full disk, or a file size limit, which fails the
// write instead of ending the program) folds the journal back into the file, which gives back
// the space the journal held, and is tried once more before it fails.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/EngineService.h"

namespace engine {

class Application;

class StorageError : public std::runtime_error {
 public:
  enum class Fault { Damaged, Unavailable };
  StorageError(Fault fault, const std::string& what) : std::runtime_error(what), fault_(fault) {}
  explicit StorageError(const std::string& what) : StorageError(Fault::Unavailable, what) {}
  Fault fault() const { return fault_; }

 private:
  Fault fault_;
};

class KeyValueStore : public EngineService {
 public:
  static constexpr const char* kFileName = "prefs.db";
  // How long a read or write waits for another program's lock before it fails: a store opened
  // on a file waits kBusyTimeout; the service of an Application, whose reads and writes happen
  // on the game's frame, waits kFrameBusyTimeout and leaves trying again later to its caller.
  static constexpr std::chrono::milliseconds kBusyTimeout{1000};
  static constexpr std::chrono::milliseconds kFrameBusyTimeout{10};

  // Opens, or makes, prefs.db in the application's data folder (making the folder too); a
  // damaged one is moved aside and a fresh one made (logged; see TakeSetAside).
  explicit KeyValueStore(Application& app);
  // Opens, or makes, the given file; a damaged one throws.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The file could be opened for reading only.
  bool readOnly() const;
  // Where the service moved a damaged store it found, once: the next call gives nothing.
  std::optional<std::filesystem::path> TakeSetAside() { return std::exchange(setAside_, std::nullopt); }
  // Changes the busy timeout (tests make it 0 so that a held lock fails at once).
  void SetBusyTimeout(std::chrono::milliseconds timeout);

  // Moves a damaged store out of the way: the file (or link, or folder) and its "-wal" and
  // "-shm" files go to the first free name of "prefs.db.damaged-1", "prefs.db.damaged-2", ...
  // beside it. Nothing is removed. Gives the new name; throws StorageError when it cannot.
  static std::filesystem::path SetAside(const std::filesystem::path& file);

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
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace engine
