// 1,000 writes of a 2 KB string to the key-value store, each its own transaction, the way the
// saved record rewrites itself whenever one of its properties is set.
// Target: at most 200 ms for the thousand.
// And what one write costs while another program holds the store's write lock: the wait of a
// store opened on a file (1 s) against the game's own (10 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kWrites = 1000;

// A store in a fresh folder of its own, removed afterwards.
struct ScratchStore {
  fs::path dir = fs::temp_directory_path() / ("arena-bench-" + std::to_string(getpid()));
  std::unique_ptr<KeyValueStore> store;
  ScratchStore() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    store = std::make_unique<KeyValueStore>(dir / KeyValueStore::kFileName);
  }
  ~ScratchStore() {
    store.reset();
    fs::remove_all(dir);
  }
};

// `keys` different keys written in turn: 1 is the saved record rewritten again and again.
void BM_ThousandWritesOf2KB(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const int keys = static_cast<int>(state.range(0));
  ScratchStore scratch;
  std::string value(2048, 'p');
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      value[i % value.size()] = static_cast<char>('a' + i % 26);
      scratch.store->SetString("IOPlayerData" + std::to_string(i % keys), value);
    }
  }
  if (scratch.store->GetString("IOPlayerData0").size() != value.size()) state.SkipWithError("the value did not land");
}
BENCHMARK(BM_ThousandWritesOf2KB)->Arg(1)->Arg(kWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  ScratchStore scratch;
  scratch.store->SetBusyTimeout(std::chrono::milliseconds(state.range(0)));
  sqlite3* other = nullptr;
  if (sqlite3_open(scratch.store->file().c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot hold the store's lock");
    sqlite3_close(other);
    return;
  }
  const std::string value(2048, 'p');
  for (auto _ : state) {
    try {
      scratch.store->SetString("IOPlayerData", value);
      state.SkipWithError("wrote past the lock");
      break;
    } catch (const StorageError&) {
    }
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_WriteWhileAnotherProgramHoldsTheLock)
    ->Arg(KeyValueStore::kBusyTimeout.count())
    ->Arg(KeyValueStore::kFrameBusyTimeout.count())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
