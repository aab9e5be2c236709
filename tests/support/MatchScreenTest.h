#pragma once
// The game's own scenes and templates on a headless app with one fixed step per frame
// (0.02 s), the boot objects, the bundled settings document and a sound service whose
// plays can be read back. Every process-wide holder starts empty (FreshProcessState.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/aids/StartedGame.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"
#include "game/ui/common/IOStaticRes.h"
#include "tests/support/TestApp.h"

namespace testing_support {

class MatchScreenTest : public ::testing::Test {
 protected:
  MatchScreenTest() { MakeApp(); }

  // The app and its boot objects, made anew (after the old app is gone and the process-wide
  // state reset, a test can start over within itself).
  void MakeApp(double frameTime = 0.02) {
    app_.reset();
    // A new player: nothing stored from before.
    std::filesystem::remove_all(data_.path());
    std::filesystem::create_directories(data_.path());
    app_ = testing_support::BundledApp(data_.path(), 11, frameTime);
    std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/server/Trap_Setting/Trap_Setting.json", std::ios::binary);
    std::stringstream doc;
    doc << in.rdbuf();
    game::MakeStartedGame(doc.str(), 1, 1, 0);  // no repeat interval: every play counts
  }

  // A round of `mode` with its fighters, and the arena scene opened on it.
  void OpenArena(int mode) {
    game::IOManagerData::SetRoundMode(mode);
    game::IOManagerData::RandRoundPlayer();
    app_->scenes().LoadSceneNow("FrameGame");
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) app_->Step();
  }
  std::string ActiveScene() {
    engine::Scene* s = app_->scenes().GetActiveScene();
    return s ? s->name() : "";
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& p : app_->GetOrAddService<engine::AudioService>().nullBackend()->plays())
      out.push_back(p.clipName);
    return out;
  }
  game::IODataRound& Round() { return *game::IOManagerData::RoundData; }

  TempDir data_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace testing_support
