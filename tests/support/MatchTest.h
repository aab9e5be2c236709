#pragma once
// A headless app on 0.02 s frames (one fixed step per frame) with the bundled settings, or a
// copy of them changed by the test, and an empty event hub and round.
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"
#include "tests/support/GameDataTest.h"

namespace testing_support {

// One mode entry per mode type, the mode number being the type's number.
inline engine::Json AllModes() {
  engine::Json modes = engine::Json::array();
  const int values[] = {0, 120, 10, 8, 120, 0, 0};
  for (int t = 0; t <= 6; ++t)
    modes.push_back({{"value", values[t]}, {"type", t}, {"playerCount", 6}, {"lifePercent", 1.0}});
  return modes;
}

class MatchTest : public GameDataTest {
 protected:
  MatchTest() : GameDataTest(0.02) {}

  // Replaces the settings document by the bundled one changed by `change` (its "GameSetting"
  // member is passed). Call before the settings are first read.
  void ChangeSettings(const std::function<void(engine::Json&)>& change) {
    engine::Json doc = engine::Json::parse(BundledSettingsDocument());
    change(doc["GameSetting"]);
    cos_->SetTrapSettingJsonStr(doc.dump());
  }
  void UseAllModes() {
    ChangeSettings([](engine::Json& g) { g["ModeSetting"] = AllModes(); });
  }

  // A round of mode `mode` with its fighters, already running.
  game::IODataRound& StartRound(int mode) {
    game::IOManagerData::SetRoundMode(mode);
    game::IOManagerData::RandRoundPlayer();
    game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
    gc();
    return *game::IOManagerData::RoundData;
  }
  game::IOGamingController* gc() { return game::IOGamingController::Instance(); }
  game::IODataRoundPlayer& P(int i) { return game::IOManagerData::RoundData->roundPlayer.at(i); }
  game::IOGameState State() { return game::IOManagerData::RoundData->GameState; }
  // Runs `n` fixed steps, one per frame.
  void Steps(int n) {
    const long long before = app_->time().fixedStepCount();
    app_->StepFrames(n);
    ASSERT_EQ(app_->time().fixedStepCount(), before + n);
  }
  // A hit by `self` that fells `target` whatever its health.
  void Fell(int self, int target) { gc()->PlayerHurt(self, target, 1'000'000, {}); }
};

}  // namespace testing_support
