// The key-value store: values round-trip and survive a reopen, a killed writer leaves every
// key old or new, and a foreign or damaged file is reported untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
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

// A file that is not the store, or not whole, is reported with its name and left as it was.
TEST_F(StoreTest, AForeignOrDamagedFileIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    const char* fault;
  };
  const Case cases[] = {
      {"not SQLite",
       [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, 'z') << "not a store"; },
       "not a database"},
      {"damaged pages",
       [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO prefs SELECT 'key' || i, i, printf('%.500c', 'v') FROM n;");
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096 + 8);
         io << std::string(4096 * 3, '\x7f');
       },
       "the database is damaged"},
      {"prefs of another shape",
       [](const fs::path& f) {
         RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('coins', '30');");
       },
       "expected prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)"},
      {"another program's database",
       [](const fs::path& f) { RunSql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); },
       "the tables scores but no prefs table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    c.make(file);
    const std::string before = ReadBytes(file);
    try {
      KeyValueStore store(file);
      ADD_FAILURE() << "opened without an error";
    } catch (const StorageError& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with(file.string() + ": ")) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
    EXPECT_EQ(ReadBytes(file), before) << "the file was changed";
  }
}

TEST_F(StoreTest, AFileThatCannotBeOpenedIsReported) {
  fs::create_directory(file);
  EXPECT_THROW(
      {
        try {
          KeyValueStore store(file);
        } catch (const StorageError& e) {
          EXPECT_TRUE(std::string(e.what()).starts_with(file.string() + ": ")) << e.what();
          throw;
        }
      },
      StorageError);
  EXPECT_TRUE(fs::is_directory(file));

  // A data folder that is a file already.
  dir.Write("taken", "x");
  ApplicationConfig cfg;
  cfg.assetsDir = dir.path().string();
  cfg.dataDir = (dir.path() / "taken").string();
  Application app(cfg);
  EXPECT_THROW(app.GetOrAddService<KeyValueStore>(), StorageError);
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

}  // namespace
