#include "engine/storage/KeyValueStore.h"

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine {

// Helpers of this file; named, because the store's Impl holds its statements.
namespace kvstore {

// The table as support tools expect it: column name, declared type, primary-key flag.
struct Column {
  const char* name;
  const char* type;
  bool primaryKey;
};
constexpr Column kColumns[] = {{"key", "TEXT", true}, {"int_value", "INTEGER", false}, {"text_value", "TEXT", false}};
constexpr const char* kTableShape = "prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)";

std::filesystem::path FileInDataDir(const Application& app) {
  const std::filesystem::path dir = app.config().dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw StorageError(Str(dir.string(), ": cannot make the data folder: ", ec.message()));
  return dir / KeyValueStore::kFileName;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A prepared statement, reset with its bindings cleared after each use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, const std::string& file) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw StorageError(Str(file, ": cannot prepare \"", sql, "\": ", sqlite3_errmsg(db)));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class Use {
 public:
  explicit Use(const Statement& s) : s_(s.get()) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A write the disk may have had no room for: a full disk, or a file size limit (ulimit -f), whose
// EFBIG SQLite reports as a failed write or truncation without telling it apart.
bool OutOfSpace(int rc) {
  return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE;
}

// Past a file size limit the system ends the process with SIGXFSZ unless it is ignored; ignored,
// the write fails with EFBIG and the store reports it like a full disk. A handler the program
// set itself is left alone.
void FailWritesPastTheFileSizeLimit() {
  static const bool done = [] {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(SIGXFSZ, &ignore, nullptr);
    }
    return true;
  }();
  (void)done;
}

StorageError::Fault FaultOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StorageError::Fault::Damaged;
    default:
      return StorageError::Fault::Unavailable;
  }
}

}  // namespace kvstore

using namespace kvstore;

struct KeyValueStore::Impl {
  Impl(std::string storeFile, std::chrono::milliseconds busyTimeout)
      : file(std::move(storeFile)), busyTimeoutMs(static_cast<int>(busyTimeout.count())) {}

  std::string file;
  sqlite3* db = nullptr;
  bool readOnly = false;
  int busyTimeoutMs;
  std::optional<Statement> get, put, erase, eraseAll;

  ~Impl() {
    get.reset();
    put.reset();
    erase.reset();
    eraseAll.reset();
    if (db) sqlite3_close(db);
  }

  [[noreturn]] void Fail(int rc, const std::string& what) const {
    throw StorageError(FaultOf(rc), Str(file, ": ", what, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  }

  // Runs a statement without parameters, handing each row to `row`.
  template <typename RowFn>
  void Query(const char* sql, const char* what, RowFn row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) Fail(rc, what);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(raw, sqlite3_finalize);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
    if (rc != SQLITE_DONE) Fail(rc, what);
  }

  // Something that is not a file, or a link to nothing, is not a store; SQLite would make a new
  // file at the end of a dangling link, or fail on a folder, and block on a pipe.
  void CheckPath() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(file, ec);
    if (ec || !fs::exists(link)) return;  // a new store
    const fs::file_status target = fs::status(file, ec);
    if (fs::is_symlink(link) && !fs::exists(target))
      throw StorageError(StorageError::Fault::Damaged, Str(file, ": a link to ", fs::read_symlink(file, ec).string(),
                                                           ", which does not exist, not a key-value store"));
    if (!fs::is_regular_file(target))
      throw StorageError(
          StorageError::Fault::Damaged,
          Str(file, ": ", fs::is_directory(target) ? "a folder" : "not a plain file", ", not a key-value store"));
  }

  void Open() {
    FailWritesPastTheFileSizeLimit();
    CheckPath();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr); rc != SQLITE_OK) Fail(rc, "cannot open the store");
    sqlite3_extended_result_codes(db, 1);
    // A support tool reading the file at the same moment holds us up briefly, not for good.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // A file we may not write is still read: the player's record shows, writes fail.
    readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Everything is read and checked before the first write, so a foreign or damaged file is
    // reported as it was found.
    // The first fault found is enough to tell the player's file needs rescuing.
    std::string check;
    Query("PRAGMA quick_check(1)", "cannot read it as a SQLite database",
          [&](sqlite3_stmt* s) { check += ColumnText(s, 0); });
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      throw StorageError(StorageError::Fault::Damaged, Str(file, ": the database is damaged: ", check));
    }
    bool hasTable = CheckTables();

    if (!readOnly) {
      const std::string mode = SwitchToWal();
      if (!SameWord(mode, "wal"))
        throw StorageError(Str(file, ": cannot switch to WAL mode (the file stays in ", mode, " mode)"));
      // In WAL mode NORMAL syncs at checkpoints, not at each commit: a killed or crashed game
      // keeps every committed write and the file stays whole even through a power cut, which
      // may only take back the last moments of writes. FULL would add a disk flush to every
      // coin change for that last margin.
      Query("PRAGMA synchronous = NORMAL", "cannot set the sync level", [](sqlite3_stmt*) {});
      if (!hasTable) {
        // Whoever takes the write lock first makes the table; the other finds it made.
        Query("BEGIN IMMEDIATE", "cannot start making the prefs table", [](sqlite3_stmt*) {});
        try {
          Query("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)",
                "cannot make the prefs table", [](sqlite3_stmt*) {});
          Query("COMMIT", "cannot make the prefs table", [](sqlite3_stmt*) {});
        } catch (...) {
          sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
          throw;
        }
        hasTable = CheckTables();
        // The new file takes its tables' pages now, while there is room: folding the journal
        // back when a disk is full then writes pages in place and needs no more room than it
        // gives back.
        FoldJournal();
      }
    }
    if (!hasTable) return;  // read-only and empty: every key reads as missing
    get.emplace(db, "SELECT int_value, text_value FROM prefs WHERE key = ?1", file);
    if (readOnly) return;
    put.emplace(db,
                "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                "int_value = excluded.int_value, text_value = excluded.text_value",
                file);
    erase.emplace(db, "DELETE FROM prefs WHERE key = ?1", file);
    eraseAll.emplace(db, "DELETE FROM prefs", file);
  }

  // The journal mode after asking for WAL. The switch takes the file for itself and does not
  // wait on a busy file as other statements do, so it is asked again until the busy timeout.
  std::string SwitchToWal() {
    for (int waited = 0;; waited += 10) {
      sqlite3_stmt* raw = nullptr;
      int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
      if (rc != SQLITE_OK) Fail(rc, "cannot switch to WAL mode");
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(raw, sqlite3_finalize);
      rc = sqlite3_step(s.get());
      if (rc == SQLITE_ROW) return ColumnText(s.get(), 0);
      if ((rc & 0xff) != SQLITE_BUSY || waited >= busyTimeoutMs) Fail(rc, "cannot switch to WAL mode");
      s.reset();
      sqlite3_sleep(10);
    }
  }

  // False for a file without tables; true for one with a prefs table of the right shape;
  // throws for anything else.
  bool CheckTables() {
    std::vector<std::string> tables;
    Query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
          "cannot read the list of tables", [&](sqlite3_stmt* s) { tables.push_back(ColumnText(s, 0)); });
    if (tables.empty()) return false;
    CheckPrefsTable(tables);
    return true;
  }

  void CheckPrefsTable(const std::vector<std::string>& tables) {
    bool found = false;
    for (auto& t : tables) found = found || t == "prefs";
    if (!found) {
      std::string names;
      for (auto& t : tables) names += (names.empty() ? "" : ", ") + t;
      throw StorageError(StorageError::Fault::Damaged,
                         Str(file, ": not a key-value store: it holds the tables ", names, " but no prefs table"));
    }
    std::string foundShape;
    bool matches = true;
    size_t n = 0;
    Query("PRAGMA table_info(prefs)", "cannot read the prefs table's columns", [&](sqlite3_stmt* s) {
      const std::string name = ColumnText(s, 1), type = ColumnText(s, 2);
      const bool pk = sqlite3_column_int(s, 5) != 0;
      foundShape += Str(foundShape.empty() ? "" : ", ", name, " ", type, pk ? " PRIMARY KEY" : "");
      matches = matches && n < std::size(kColumns) && name == kColumns[n].name && SameWord(type, kColumns[n].type) &&
                pk == kColumns[n].primaryKey;
      ++n;
    });
    if (!matches || n != std::size(kColumns))
      throw StorageError(StorageError::Fault::Damaged,
                         Str(file, ": the prefs table has the columns (", foundShape, "), expected ", kTableShape));
  }

  // Steps the lookup of `key`; true with the row's columns ready when the key exists.
  bool Find(sqlite3_stmt* s, const std::string& key) const {
    BindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(rc, Str("cannot read key '", key, "'"));
    return false;
  }

  // Copies the journal's pages into the file and cuts the journal to nothing; false when it could
  // not (another program reading an older state, no room for the file to grow).
  bool FoldJournal() {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
  }

  void Write(const std::optional<Statement>& statement, const std::string& what, auto bind) {
    if (!statement) throw StorageError(Str(file, ": ", what, ": the file may only be read"));
    Use s(*statement);
    bind(*s);
    int rc = sqlite3_step(*s);
    // Out of room: the journal is folded back, which gives back the space it held, and the write
    // is tried once more.
    if (rc != SQLITE_DONE && OutOfSpace(rc) && FoldJournal()) {
      Log::Warning(Str(file, ": ", what, ": ", sqlite3_errstr(rc), "; the journal was folded back to make room"));
      sqlite3_reset(*s);
      rc = sqlite3_step(*s);
    }
    if (rc != SQLITE_DONE) Fail(rc, what);
  }
};

KeyValueStore::KeyValueStore(Application& app)
    : file_(FileInDataDir(app)), impl_(std::make_unique<Impl>(file_.string(), kFrameBusyTimeout)) {
  try {
    impl_->Open();
  } catch (const StorageError& e) {
    if (e.fault() != StorageError::Fault::Damaged) throw;
    impl_.reset();  // lets go of the damaged file first
    impl_ = std::make_unique<Impl>(file_.string(), kFrameBusyTimeout);
    setAside_ = SetAside(file_);
    Log::Error(Str(e.what(), "; it is kept as ", setAside_->string(), " and a fresh store starts"));
    impl_->Open();
  }
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file)
    : file_(file), impl_(std::make_unique<Impl>(file.string(), kBusyTimeout)) {
  impl_->Open();
}

bool KeyValueStore::readOnly() const { return impl_->readOnly; }

void KeyValueStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
  impl_->busyTimeoutMs = static_cast<int>(timeout.count());
  sqlite3_busy_timeout(impl_->db, impl_->busyTimeoutMs);
}

std::filesystem::path KeyValueStore::SetAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  auto present = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
  };
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file.string() + ".damaged-" + std::to_string(n);
    if (!present(aside) && !present(aside.string() + "-wal") && !present(aside.string() + "-shm")) break;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path from = file.string() + suffix;
    if (!present(from)) continue;
    std::error_code ec;
    fs::rename(from, aside.string() + suffix, ec);
    if (ec)
      throw StorageError(Str(from.string(), ": cannot move it aside to ", aside.string(), suffix, ": ", ec.message()));
  }
  return aside;
}

KeyValueStore::~KeyValueStore() = default;

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  if (!impl_->get) return defaultValue;
  Use s(*impl_->get);
  if (!impl_->Find(*s, key)) return defaultValue;
  switch (sqlite3_column_type(*s, 0)) {
    case SQLITE_NULL:
      return defaultValue;
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(*s, 0);
      if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
      throw StorageError(Str(impl_->file, ": key '", key, "' holds ", v, ", beyond a 32-bit integer"));
    }
    default:
      throw StorageError(
          Str(impl_->file, ": key '", key, "' holds '", ColumnText(*s, 0), "' as int_value, not an integer"));
  }
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  impl_->Write(impl_->put, Str("cannot write key '", key, "'"), [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    sqlite3_bind_int64(s, 2, value);
    sqlite3_bind_null(s, 3);
  });
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  if (!impl_->get) return defaultValue;
  Use s(*impl_->get);
  if (!impl_->Find(*s, key) || sqlite3_column_type(*s, 1) == SQLITE_NULL) return defaultValue;
  return ColumnText(*s, 1);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  impl_->Write(impl_->put, Str("cannot write key '", key, "'"), [&](sqlite3_stmt* s) {
    BindText(s, 1, key);
    sqlite3_bind_null(s, 2);
    BindText(s, 3, value);
  });
}

bool KeyValueStore::HasKey(const std::string& key) const {
  if (!impl_->get) return false;
  Use s(*impl_->get);
  return impl_->Find(*s, key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  impl_->Write(impl_->erase, Str("cannot delete key '", key, "'"), [&](sqlite3_stmt* s) { BindText(s, 1, key); });
}

void KeyValueStore::DeleteAll() {
  impl_->Write(impl_->eraseAll, "cannot delete the keys", [](sqlite3_stmt*) {});
}

}  // namespace engine
