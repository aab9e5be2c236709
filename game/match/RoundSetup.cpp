// The round operations of the central data holder: they build the round record from the
// settings, the saved record, the role rules and the bot names, so they live with the match
// rules, above all of those.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"

namespace game {

std::unique_ptr<IODataRound> IOManagerData::RoundData;

namespace {
int roundsStarted = 0;
}  // namespace

void IOManagerData::SetRoundMode(int mode) {
  RoundData = std::make_unique<IODataRound>();
  RoundData->mode = mode;
  RoundData->number = ++roundsStarted;
  RoundData->GameState = IOGameState::StartCount;
  RoundData->ModeTimer = static_cast<float>(SettingData().ModeSetting.at(static_cast<size_t>(mode)).value);
}

void IOManagerData::RandRoundPlayer() {
  const IODataSettingMode& m = SettingData().ModeSetting.at(static_cast<size_t>(RoundData->mode));
  // From here to its end the round depends on nothing that came before it: its draws are its
  // own stream of the run's seed, and its fixed steps start on this frame, however many draws
  // and frames the start, the downloads and the menus took.
  engine::Random::StartStream(static_cast<std::uint64_t>(RoundData->number));
  engine::Application::Current().AlignFixedSteps();
  RoundData->roundPlayer.clear();
  RoundData->HPBars.clear();
  RoundData->roundPlayer.push_back(CreateRoundPlayer(true, 0, m.lifePercent));
  RoundData->HPBars[0] = nullptr;
  // The first half (the human included) against the second; the odd one out joins team 1.
  for (int k = 1; k < m.playerCount; ++k) {
    const int team = k - 1 >= m.playerCount / 2 - 1 ? 1 : 0;
    RoundData->roundPlayer.push_back(CreateRoundPlayer(false, team, m.lifePercent));
    RoundData->HPBars[k] = nullptr;
  }
}

IODataRoundPlayer IOManagerData::CreateRoundPlayer(bool isPlayer, int team, float modeLifePercent) {
  const IODatasetting& s = SettingData();
  IODataFrame& save = CurrentData();
  IODataRoundPlayer p;
  if (isPlayer) {
    p.roleIndex = save.CurrentRoleIndex();
    p.roleLevel = save.RoleData().at(static_cast<size_t>(p.roleIndex)).level;
    p.playerName = "你";
    p.div = save.Division();
  } else {
    // Drawn in this order, so that a seeded round always meets the same bots.
    p.roleIndex = engine::Random::Range(0, static_cast<int>(s.RoleSetting.size()));
    p.roleLevel = engine::Random::Range(0, s.RoleMaxLevelSetting);
    const std::vector<std::string>& names = IOStaticRes::StrNames();
    p.playerName = names.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size()))));
    p.div = std::max(0, engine::Random::Range(save.Division() - 3, save.Division() + 10));
  }
  const int life = IOToolRole::GetPropertyLife(p.roleIndex, p.roleLevel);
  p.roleProperty.Life = engine::Mathf::TruncToInt(static_cast<float>(life) * modeLifePercent);
  p.roleProperty.Attack = IOToolRole::GetPropertyAttack(p.roleIndex, p.roleLevel);
  p.roleProperty.Defense = IOToolRole::GetPropertyDefense(p.roleIndex, p.roleLevel);
  p.currentHP = p.roleProperty.Life;
  p.team = team;
  p.skillIndex = GetSettingRoleByIndex(p.roleIndex).SkillTypeIndexes;
  p.skillCDTimer.assign(p.skillIndex.size(), 0.0f);
  return p;
}

ARENA_PROCESS_RESET("the round record") {
  IOManagerData::RoundData.reset();
  roundsStarted = 0;
}

}  // namespace game
