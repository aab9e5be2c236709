#pragma once
// For the game's benchmarks: an application over a throw-away folder holding the bot names
// given, with the boot objects of "Main" and the reference settings document loaded.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/platform/PlayerPrefsManager.h"

namespace bench_support {

inline std::string ReferenceDocument() { return engine::ToJson(game::IODataSetting::EditorReference()).dump(); }

class GameDataWorld {
 public:
  explicit GameDataWorld(const std::vector<std::string>& botNames) {
    engine::ProcessState::Reset();
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("arena-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "Text");
    {
      std::ofstream names(dir_ / "Text" / "FName.txt");
      for (const std::string& name : botNames) names << name << "\n";
    }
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
  }
  ~GameDataWorld() {
    app_.reset();
    engine::ProcessState::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameDataWorld(const GameDataWorld&) = delete;
  GameDataWorld& operator=(const GameDataWorld&) = delete;

  engine::Application& app() { return *app_; }
  // The data folder, which is also the assets folder.
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace bench_support
