// The key-value store: values round-trip and survive a reopen, a killed writer leaves every
// key old or new, and a foreign or damaged file is reported untouched.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a file the way a support tool would, outside the store.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  fs::path file = dir.path() / "prefs.db";
};

TEST_F(StoreTest, ValuesRoundTripAndSurviveAReopen) {
  const std::map<std::string, int> ints = {{"isOpenVib", 1}, {"zero", 0},       {"never", -99},
                                           {"low", INT_MIN}, {"high", INT_MAX}, {"", 7}};
  const std::map<std::string, std::string> strings = {
      {"IOPlayerData", std::string(2048, 'r') + "{\"coins\":30}"},
      {"IOFRankPlayers", ""},
      {"名字", "玩家一号"},
      {"quote'key", "'); DROP TABLE prefs; --"},
      {"nul", std::string("a\0b", 3)},
  };
  {
    KeyValueStore store(file);
    for (auto& [k, v] : ints) store.SetInt(k, v);
    for (auto& [k, v] : strings) store.SetString(k, v);
    for (auto& [k, v] : ints) EXPECT_EQ(store.GetInt(k, 5), v) << k;
  }
  KeyValueStore reopened(file);
  for (auto& [k, v] : ints) {
    EXPECT_TRUE(reopened.HasKey(k)) << k;
    EXPECT_EQ(reopened.GetInt(k, 5), v) << k;
  }
  for (auto& [k, v] : strings) EXPECT_EQ(reopened.GetString(k, "default"), v) << k;
}

TEST_F(StoreTest, MissingKeysAndTheOtherKindReadAsTheDefault) {
  KeyValueStore store(file);
  EXPECT_EQ(store.GetInt("isOpenVib", -99), -99);
  EXPECT_EQ(store.GetString("IOPlayerData", "none"), "none");
  EXPECT_FALSE(store.HasKey("isOpenVib"));

  store.SetString("slot", "text");
  store.SetInt("slot", 3);
  EXPECT_EQ(store.GetInt("slot", -99), 3);
  EXPECT_EQ(store.GetString("slot", "none"), "none") << "an integer replaces the string";
  store.SetString("slot", "again");
  EXPECT_EQ(store.GetInt("slot", -99), -99) << "a string replaces the integer";

  store.SetInt("other", 1);
  store.DeleteKey("slot");
  EXPECT_FALSE(store.HasKey("slot"));
  EXPECT_TRUE(store.HasKey("other"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("other"));
}

TEST_F(StoreTest, AValueATableEditLeftBadIsReportedWithItsKey) {
  { KeyValueStore store(file); }
  RunSql(file, "INSERT INTO prefs VALUES('coins', 'lots', NULL), ('stars', 1e12, NULL)");
  KeyValueStore store(file);
  for (const char* key : {"coins", "stars"}) {
    try {
      store.GetInt(key, 0);
      ADD_FAILURE() << key << " read without an error";
    } catch (const StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::string("'") + key + "'"), std::string::npos) << e.what();
    }
  }
}

TEST(StoreService, KeepsPrefsDbInTheDataFolderInTheTableToolsRead) {
  testing_support::TempDir dir;
  const fs::path dataDir = dir.path() / "first-run" / "data";
  {
    ApplicationConfig cfg;
    cfg.assetsDir = dir.path().string();
    cfg.dataDir = dataDir.string();
    Application app(cfg);
    auto& store = app.GetOrAddService<KeyValueStore>();
    EXPECT_EQ(&store, &app.GetOrAddService<KeyValueStore>());
    EXPECT_EQ(store.file(), dataDir / "prefs.db");
    store.SetInt("isNoMorePrivateQue", 1);
    store.SetString("IOPlayerData", "{}");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1, &s, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(s) == SQLITE_ROW) {
    auto text = [&](int c) {
      return sqlite3_column_type(s, c) == SQLITE_NULL ? std::string("NULL")
                                                      : reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    };
    rows.push_back(text(0) + "|" + text(1) + "|" + text(2));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"IOPlayerData|NULL|{}", "isNoMorePrivateQue|1|NULL"}));
}

// Files that are no store the game can use, each made at `file`, with what the fault says.
struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& file);
  const char* fault;
};

void MakeManyRows(const fs::path& f) {
  RunSql(f,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO prefs SELECT 'key' || i, i, printf('%.500c', 'v') FROM n;");
}

const DamagedCase kDamaged[] = {
    {"random bytes",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, 'z') << "not a store"; },
     "not a database"},
    {"a truncated header", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "SQLite format 3"; },
     "not a database"},
    {"damaged pages",
     [](const fs::path& f) {
       MakeManyRows(f);
       std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
       io.seekp(4096 + 8);
       io << std::string(4096 * 3, '\x7f');
     },
     "the database is damaged"},
    {"cut short",
     [](const fs::path& f) {
       MakeManyRows(f);
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed"},
    {"prefs of another shape",
     [](const fs::path& f) {
       RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('coins', '30');");
     },
     "expected prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)"},
    {"another program's database",
     [](const fs::path& f) { RunSql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); },
     "the tables scores but no prefs table"},
    {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder, not a key-value store"},
    {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone" / "prefs.db", f); },
     "which does not exist, not a key-value store"},
};

// What is at `path` now, to tell it was not touched: a file's bytes, a folder, a link's target.
std::string Fingerprint(const fs::path& path) {
  std::error_code ec;
  if (fs::is_symlink(path)) return "link to " + fs::read_symlink(path, ec).string();
  if (fs::is_directory(path)) return "folder";
  return ReadBytes(path);
}

// A file that is not the store, or not whole, is reported with its name and left as it was.
TEST_F(StoreTest, AForeignOrDamagedFileIsReportedAndLeftAlone) {
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make(file);
    const std::string before = Fingerprint(file);
    try {
      KeyValueStore store(file);
      ADD_FAILURE() << "opened without an error";
    } catch (const StorageError& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with(file.string() + ": ")) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
      EXPECT_EQ(e.fault(), StorageError::Fault::Damaged) << what;
    }
    EXPECT_EQ(Fingerprint(file), before) << "the file was changed";
  }
}

// The game's store moves a damaged file aside, under a name of its own every time, and starts
// a fresh one in its place.
TEST(StoreService, SetsADamagedFileAsideAndStartsAFreshStore) {
  testing_support::TempDir dir;
  const fs::path dataDir = dir.path() / "data", file = dataDir / "prefs.db";
  fs::create_directories(dataDir);
  ApplicationConfig cfg;
  cfg.assetsDir = dir.path().string();
  cfg.dataDir = dataDir.string();
  int n = 0;
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    c.make(file);
    std::ofstream(file.string() + "-wal", std::ios::app) << "";  // a journal goes with its file
    const std::string before = Fingerprint(file);
    LogCapture log;
    {
      Application app(cfg);
      auto& store = app.GetOrAddService<KeyValueStore>();
      const fs::path aside = dataDir / ("prefs.db.damaged-" + std::to_string(++n));
      EXPECT_EQ(store.TakeSetAside(), aside);
      EXPECT_EQ(store.TakeSetAside(), std::nullopt) << "told once";
      EXPECT_EQ(Fingerprint(aside), before) << "kept as it was";
      EXPECT_TRUE(fs::exists(aside.string() + "-wal"));
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
      EXPECT_TRUE(log.Contains(LogLevel::Error, "it is kept as " + aside.string() + " and a fresh store starts"));
      EXPECT_EQ(store.GetInt("isOpenVib", -99), -99);
      store.SetInt("isOpenVib", 1);
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("isOpenVib", -99), 1);
    fs::remove_all(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
  }
  // Every damaged file is still there.
  for (int i = 1; i <= n; ++i)
    EXPECT_TRUE(fs::exists(fs::symlink_status(dataDir / ("prefs.db.damaged-" + std::to_string(i)))));
}

TEST_F(StoreTest, AStoreItCannotReachNowIsReportedAsUnavailable) {
  // A data folder that is a file already.
  dir.Write("taken", "x");
  ApplicationConfig cfg;
  cfg.assetsDir = dir.path().string();
  cfg.dataDir = (dir.path() / "taken").string();
  Application app(cfg);
  try {
    app.GetOrAddService<KeyValueStore>();
    ADD_FAILURE() << "opened without an error";
  } catch (const StorageError& e) {
    EXPECT_EQ(e.fault(), StorageError::Fault::Unavailable) << e.what();
    EXPECT_NE(std::string(e.what()).find("cannot make the data folder"), std::string::npos) << e.what();
  }

  // Another program holding the write lock: a write waits the busy timeout (none here), then
  // fails without touching the stored value, and goes through once the lock is let go.
  KeyValueStore store(file);
  store.SetString("IOPlayerData", "old");
  store.SetBusyTimeout(std::chrono::milliseconds(0));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    store.SetString("IOPlayerData", "new");
    ADD_FAILURE() << "wrote past another program's lock";
  } catch (const StorageError& e) {
    EXPECT_EQ(e.fault(), StorageError::Fault::Unavailable) << e.what();
  }
  EXPECT_EQ(store.GetString("IOPlayerData"), "old") << "reads go on under the lock";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.SetString("IOPlayerData", "new");
  EXPECT_EQ(store.GetString("IOPlayerData"), "new");
}

// A 160 KB volume: the journal grows until it fills the room left, then the write that finds no
// room folds it back into the file and lands, again and again.
TEST_F(StoreTest, RecordsKeepLandingOnASmallVolume) {
  constexpr std::int64_t kCapacity = 160 * 1024;
  testing_support::SmallVolume volume(dir.path(), kCapacity);
  std::string value;
  {
    KeyValueStore store(file);
    for (int round = 0; round < 200; ++round) {
      value = Str("round ", round, " ", std::string(2000, static_cast<char>('a' + round % 26)));
      ASSERT_NO_THROW(store.SetString("IOPlayerData", value)) << "round " << round;
    }
    EXPECT_EQ(store.GetString("IOPlayerData"), value);
    EXPECT_LE(volume.used(), kCapacity);
    EXPECT_GT(volume.refused(), 1) << "the volume never filled";
  }
  EXPECT_EQ(KeyValueStore(file).GetString("IOPlayerData"), value);
}

// With no room even after the fold, the write fails as Unavailable, the stored value stays, and
// the next write lands once there is room again.
TEST_F(StoreTest, AWriteAFullVolumeCannotTakeFailsAndKeepsTheOldValue) {
  {
    KeyValueStore store(file);
    store.SetString("IOPlayerData", "old");
  }
  testing_support::SmallVolume volume(dir.path(), 0);
  KeyValueStore store(file);
  volume.SetCapacity(volume.used());
  try {
    store.SetString("IOPlayerData", std::string(20000, 'n'));
    ADD_FAILURE() << "wrote past a full volume";
  } catch (const StorageError& e) {
    EXPECT_EQ(e.fault(), StorageError::Fault::Unavailable) << e.what();
    EXPECT_NE(std::string(e.what()).find("disk is full"), std::string::npos) << e.what();
  }
  EXPECT_EQ(store.GetString("IOPlayerData"), "old");
  volume.SetCapacity(1 << 20);
  store.SetString("IOPlayerData", "new");
  EXPECT_EQ(store.GetString("IOPlayerData"), "new");
}

TEST_F(StoreTest, AFileItMayOnlyReadIsReadAndRefusesWrites) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  {
    KeyValueStore store(file);
    store.SetInt("isOpenVib", 1);
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  KeyValueStore store(file);
  EXPECT_TRUE(store.readOnly());
  EXPECT_EQ(store.GetInt("isOpenVib", -99), 1);
  EXPECT_THROW(store.SetInt("isOpenVib", 0), StorageError);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// Programs that open one new file at the same moment make its table once between them.
TEST_F(StoreTest, ProgramsOpeningANewFileTogetherMakeOneTable) {
  constexpr int kPrograms = 6;
  for (int round = 0; round < 5; ++round) {
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(3);  // all start when the pipe closes
        try {
          KeyValueStore store(file);
          store.SetInt(Str("program", i), i);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "program %d: %s\n", i, e.what());
          _exit(2);
        }
        _exit(0);
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program could not open the new file";
    }
    KeyValueStore store(file);
    for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(store.GetInt(Str("program", i), -1), i);
  }
}

// Each value names its key and round and is long enough to span several database pages, so a
// half-written one cannot pass for whole.
std::string ValueOf(int key, int round) {
  std::string v = Str("key ", key, " round ", round, " |");
  for (int i = 0; v.size() < 9000; ++i) v += static_cast<char>('a' + (key * 7 + round * 13 + i) % 26);
  return v + "| end";
}
int RoundOf(const std::string& value) {
  int key = -1, round = -1;
  return std::sscanf(value.c_str(), "key %d round %d |", &key, &round) == 2 ? round : -1;
}

struct Progress {
  int key;
  int round;
};

TEST_F(StoreTest, AWriterKilledInABurstLeavesEveryKeyOldOrNew) {
  constexpr int kKeys = 40;
  {
    KeyValueStore store(file);
    for (int k = 0; k < kKeys; ++k) {
      store.SetString(Str("save", k), ValueOf(k, 0));
      store.SetInt(Str("count", k), 0);
    }
  }
  // Kills land at different points of the burst: mid first pass, mid a later one.
  for (int reportsBeforeKill : {kKeys / 2, kKeys * 3 + 7, kKeys * 5 + 31}) {
    SCOPED_TRACE(Str("killed after ", reportsBeforeKill, " reported writes"));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: a fresh connection of its own, reporting each committed pair of writes.
      close(fds[0]);
      try {
        KeyValueStore store(file);
        for (int round = 1;; ++round)
          for (int k = 0; k < kKeys; ++k) {
            store.SetString(Str("save", k), ValueOf(k, round));
            store.SetInt(Str("count", k), round);
            const Progress p{k, round};
            if (write(fds[1], &p, sizeof p) != sizeof p) _exit(3);
          }
      } catch (...) {
        _exit(2);
      }
    }
    close(fds[1]);
    std::vector<int> committed(kKeys, 0);
    int reports = 0;
    while (reports < reportsBeforeKill) {
      Progress p{};
      if (read(fds[0], &p, sizeof p) != sizeof p) break;
      committed[p.key] = p.round;
      ++reports;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_EQ(reports, reportsBeforeKill) << "the writer stopped early, exit status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store(file);
    for (int k = 0; k < kKeys; ++k) {
      const std::string value = store.GetString(Str("save", k), "missing");
      const int round = RoundOf(value);
      EXPECT_EQ(value, ValueOf(k, round)) << "key " << k << " holds a torn value";
      EXPECT_GE(round, committed[k]) << "key " << k << " lost a committed write";
      EXPECT_GE(store.GetInt(Str("count", k), -1), committed[k]) << "key " << k;
    }
  }
}

// The file as SQLite's full integrity check finds it: "ok" when whole.
std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "?";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

// Kills of the crash test: ARENA_STORE_KILLS asks for more than the suite's own run.
int StoreKills() {
  const char* asked = std::getenv("ARENA_STORE_KILLS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 120;
}

// The saved record rewritten in bursts, as the game rewrites it whenever a property changes,
// by a writer killed with SIGKILL at moments a seeded generator picks, again and again: after
// every kill the file passes SQLite's integrity check and holds the record last committed or
// the one being written, whole, with the count written beside it.
TEST_F(StoreTest, ARecordWriterKilledAtRandomMomentsLeavesAWholeStoreEveryTime) {
  const int kills = StoreKills();
  std::mt19937 random(20251225);
  int committed = 0;
  {
    KeyValueStore store(file);
    store.SetString("IOPlayerData", ValueOf(0, 0));
    store.SetInt("RoundCount", 0);
  }
  int survived = 0, inFlight = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 30)(random);
    const long spin = std::uniform_int_distribution<long>(0, 400'000)(random);
    const int burst = std::uniform_int_distribution<int>(1, 8)(random);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      try {
        KeyValueStore store(file);
        for (int round = committed + 1;; ++round) {
          store.SetString("IOPlayerData", ValueOf(0, round));
          store.SetInt("RoundCount", round);
          if (write(fds[1], &round, sizeof round) != sizeof round) _exit(3);
          if (round % burst == 0) sched_yield();  // a pause between bursts
        }
      } catch (...) {
        _exit(2);
      }
    }
    close(fds[1]);
    int reported = committed;
    for (int i = 0; i < reportsBeforeKill; ++i)
      if (read(fds[0], &reported, sizeof reported) != sizeof reported) break;
    volatile long sink = 0;
    for (long i = 0; i < spin; ++i) sink = sink + i;
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports that were on their way when the kill came.
    for (int r = 0; read(fds[0], &r, sizeof r) == sizeof r;) reported = r;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    ASSERT_EQ(IntegrityOf(file), "ok") << "after kill " << kill + 1;
    KeyValueStore store(file);
    const std::string record = store.GetString("IOPlayerData", "missing");
    const int round = RoundOf(record);
    ASSERT_EQ(record, ValueOf(0, round)) << "a torn record after kill " << kill + 1;
    ASSERT_TRUE(round == reported || round == reported + 1) << "after kill " << kill + 1 << " the record is of round "
                                                            << round << ", the writer had committed " << reported;
    const int count = store.GetInt("RoundCount", -1);
    ASSERT_TRUE(count == round || count == round - 1)
        << "the count " << count << " beside the record of round " << round;
    inFlight += round == reported + 1;
    committed = round;
    ++survived;
  }
  EXPECT_EQ(survived, kills);
  RecordProperty("kills_survived", survived);
  // How often the kill came after a write committed that the writer had not yet reported.
  RecordProperty("kills_after_an_unreported_commit", inFlight);
}

}  // namespace
