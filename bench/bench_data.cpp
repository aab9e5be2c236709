// The data layer's costs: reading the settings document, writing the saved record (each
// property set serialises the whole record and stores it), also while another program holds
// the store, and ranking the leaderboard.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/GameDataWorld.h"
#include "engine/core/ProcessState.h"
#include "game/data/IOToolFRank.h"

namespace {

using bench_support::ReferenceDocument;

std::vector<std::string> SixtyBotNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("玩家" + std::to_string(i));
  return names;
}

// The boot objects, sixty bot names and an empty leaderboard.
class DataWorld {
 public:
  DataWorld() : world_(SixtyBotNames()) {}
  bench_support::GameDataWorld& world() { return world_; }

 private:
  bench_support::GameDataWorld world_;
};

void BM_ParseSettingDocument(benchmark::State& state) {
  const std::string text = ReferenceDocument();
  for (auto _ : state) benchmark::DoNotOptimize(game::IOManagerData::ParseSettingDocument(text, "bench.json"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSettingDocument);

void BM_CoinSetWritesTheRecord(benchmark::State& state) {
  DataWorld world;
  game::IODataFrame& d = game::IOManagerData::CurrentData();
  int coins = 0;
  for (auto _ : state) d.SetCoin(++coins);
}
BENCHMARK(BM_CoinSetWritesTheRecord);

// A support tool holding the store's write lock (an open transaction) while the game saves once
// a frame: what each frame pays. The store refuses after its short wait and the save is held;
// the held record is offered again once a second.
void BM_CoinSetEachFrameWhileAnotherProgramHoldsTheStore(benchmark::State& state) {
  DataWorld world;
  game::IODataFrame& d = game::IOManagerData::CurrentData();
  sqlite3* other = nullptr;
  const std::string file = (world.world().dir() / "prefs.db").string();
  if (sqlite3_open(file.c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot hold the store's lock");
    sqlite3_close(other);
    return;
  }
  int coins = 0;
  for (auto _ : state) {
    world.world().app().Step();
    d.SetCoin(++coins);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_CoinSetEachFrameWhileAnotherProgramHoldsTheStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RankPlayers(benchmark::State& state) {
  DataWorld world;
  game::IOToolFRank::LoadRank();
  for (auto _ : state) benchmark::DoNotOptimize(game::IOToolFRank::RankPlayers());
}
BENCHMARK(BM_RankPlayers);

}  // namespace

BENCHMARK_MAIN();
