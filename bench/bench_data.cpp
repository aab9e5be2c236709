// The data layer's costs: reading the settings document, writing the saved record (each
// property set serialises the whole record and stores it), and ranking the leaderboard.
#include <benchmark/benchmark.h>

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

void BM_RankPlayers(benchmark::State& state) {
  DataWorld world;
  game::IOToolFRank::LoadRank();
  for (auto _ : state) benchmark::DoNotOptimize(game::IOToolFRank::RankPlayers());
}
BENCHMARK(BM_RankPlayers);

}  // namespace

BENCHMARK_MAIN();
