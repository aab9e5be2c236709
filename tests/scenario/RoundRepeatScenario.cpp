// A seeded round on the real arena plays the same whatever came before it in the run: the
// frames the start took (which move with the downloads and the wall clock) and the draws
// made before the fighters were. Its arena is compared once a second, as a replay does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "game/aids/ArenaDigest.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "tests/support/MatchScreenTest.h"

namespace {

class RoundRepeat : public testing_support::MatchScreenTest {
 protected:
  // Twenty seconds of the timed round, on 60 Hz frames, after `framesBefore` frames and
  // `drawsBefore` draws: the arena's digest each second.
  std::vector<game::ArenaSecond> Play(int framesBefore, int drawsBefore) {
    app_.reset();
    engine::ProcessState::Reset();
    MakeApp(1.0 / 60.0);
    game::Combat_ActionRole::SetBotDrivesHuman(true);
    app_->StepFrames(framesBefore);
    for (int i = 0; i < drawsBefore; ++i) engine::Random::Range(0, 100);
    OpenArena(1);
    std::vector<game::ArenaSecond> seconds;
    for (int s = 0; s < 20; ++s) {
      app_->StepFrames(60);
      seconds.push_back(game::ArenaDigest::Take());
    }
    return seconds;
  }
};

TEST_F(RoundRepeat, TheRoundIsTheSameWhateverFramesAndDrawsCameBefore) {
  const std::vector<game::ArenaSecond> first = Play(0, 0);
  ASSERT_GE(first.back().marks.size(), 30u) << "the arena is full of fighters, NPCs and items";
  EXPECT_NE(first.front(), first.back()) << "the fight moves";
  for (const auto& [frames, draws] : {std::pair{1, 0}, std::pair{5, 0}, std::pair{0, 7}, std::pair{263, 31}})
    EXPECT_EQ(Play(frames, draws), first) << frames << " frames and " << draws << " draws before";
}

}  // namespace
