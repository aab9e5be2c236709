// The data layer's costs: reading the settings document, writing the saved record (each
// property set serialises the whole record and stores it), and ranking the leaderboard.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "game/data/JsonFields.h"
#include "game/platform/PlayerPrefsManager.h"

namespace {

std::string ReferenceDocument() { return game::ToJson(game::IODataSetting::EditorReference()).dump(); }

// An application over a throw-away folder with the boot objects and sixty bot names.
class DataWorld {
 public:
  DataWorld() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("arena-bench-data-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "Text");
    std::ofstream names(dir_ / "Text" / "FName.txt");
    for (int i = 0; i < 60; ++i) names << "玩家" << i << "\n";
    names.close();
    engine::Log::SetConsoleEnabled(false);
    engine::ApplicationConfig cfg;
    cfg.seed = 7;
    cfg.assetsDir = dir_.string();
    cfg.dataDir = dir_.string();
    app_ = std::make_unique<engine::Application>(cfg);
    engine::GameObject* main = engine::GameObject::Create("Main");
    main->AddComponent<game::FrameInit>();
    main->AddComponent<game::PlayerPrefsManager>();
    auto* cos = engine::GameObject::Create("COSDataManager")->AddComponent<game::COSDataManager>();
    cos->SetTrapSettingJsonStr(ReferenceDocument());
    game::IOManagerData::Reset();
    game::IOToolFRank::Reset();
    game::ResetStrNames();
  }
  ~DataWorld() {
    game::IOManagerData::Reset();
    game::IOToolFRank::Reset();
    game::ResetStrNames();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Application> app_;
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
