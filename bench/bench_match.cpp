// The referee's per-step costs in a six-fighter round: the fixed-step work (revive countdowns,
// skill cool-downs, the mode timer) and a hit that fells a fighter, with no match screen.
#include <benchmark/benchmark.h>

#include "bench/GameDataWorld.h"
#include "engine/core/ProcessState.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"

namespace {

// The boot objects and a running round of mode 1 (timed, everyone for himself) of the
// reference settings.
class MatchWorld {
 public:
  MatchWorld() : world_({"甲", "乙", "丙", "丁", "戊"}) {
    game::IOManagerData::SetRoundMode(1);
    game::IOManagerData::RandRoundPlayer();
    game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
    controller = game::IOGamingController::Instance();
  }
  ~MatchWorld() { engine::ProcessState::Reset(); }
  game::IODataRound& round() { return *game::IOManagerData::RoundData; }

  game::IOGamingController* controller = nullptr;

 private:
  bench_support::GameDataWorld world_;
};

// One fixed step with every fighter's cool-down and two revives running.
void BM_RefereeFixedStep(benchmark::State& state) {
  MatchWorld w;
  for (int i = 0; i < 6; ++i) w.controller->UseSkill(i, 0);
  w.controller->PlayerKill(4);
  w.controller->PlayerKill(5);
  for (auto _ : state) {
    w.controller->FixedUpdate();
    // Keep the work going: timers back up before they run out.
    game::IODataRound& r = w.round();
    if (r.ModeTimer < 1) r.ModeTimer = 120;
    for (auto& p : r.roundPlayer) {
      if (p.skillCDTimer[0] < 1) p.skillCDTimer[0] = 10;
      if (p.isReliving && p.reliveTimer < 1) p.reliveTimer = 5;
    }
  }
}
BENCHMARK(BM_RefereeFixedStep);

// A fighter-on-fighter hit that fells its target, which then revives at once.
void BM_FellingHit(benchmark::State& state) {
  MatchWorld w;
  for (auto _ : state) {
    w.controller->PlayerHurt(1, 2, 1'000'000, {0, 2.3f, 0});
    w.controller->PlayerReliveFinish(2);
    w.round().roundPlayer[1].damageValue = 0;  // no overflow over millions of hits
  }
}
BENCHMARK(BM_FellingHit);

}  // namespace

BENCHMARK_MAIN();
