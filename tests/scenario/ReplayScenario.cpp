// Recording a round on the real arena and playing it again in a new run: it plays as recorded
// up to where the recording stops, and a round that parts from its recording is stopped at
// the second it parts, naming the first object that differs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "game/aids/ReplayTape.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "tests/support/MatchScreenTest.h"

namespace {

using game::ReplayPlayer;

class ReplayRound : public testing_support::MatchScreenTest {
 protected:
  // A run made anew on 60 Hz frames, its human on the bot brain.
  void NewRun() {
    app_.reset();
    engine::ProcessState::Reset();
    MakeApp(1.0 / 60.0);
    game::Combat_ActionRole::SetBotDrivesHuman(true);
  }
  // Six seconds of the timed round, recorded.
  game::ReplayFile Record() {
    NewRun();
    game::ReplayRecorder recorder;
    EXPECT_EQ(recorder.Start((data_.path() / "round.replay").string(), "test build"), "");
    OpenArena(1);
    app_->StepFrames(6 * 60 + 1);
    EXPECT_EQ(recorder.Finish(), "");
    return recorder.replay();
  }
  // A new run set up to replay round 0, up to the arena's opening.
  void OpenReplayedArena(ReplayPlayer& player) {
    NewRun();
    ASSERT_EQ(player.Begin(0), "");
    game::IOManagerData::RandRoundPlayer();
    app_->scenes().LoadSceneNow("FrameGame");
  }
  bool StepUntilSettled(ReplayPlayer& player, int frames) {
    for (int i = 0; i < frames; ++i) {
      app_->Step();
      if (player.state() == ReplayPlayer::State::TapeEnded || player.state() == ReplayPlayer::State::Parted)
        return true;
    }
    return false;
  }
};

TEST_F(ReplayRound, ARecordedRoundPlaysAsRecordedInANewRun) {
  const game::ReplayFile replay = Record();
  ASSERT_EQ(replay.rounds.size(), 1u);
  const game::ReplayRound& round = replay.rounds[0];
  EXPECT_FALSE(round.finished) << "the run stopped inside the round";
  EXPECT_EQ(round.frames, 6u * 60 + 1);
  ASSERT_EQ(round.seconds.size(), 6u);
  EXPECT_GE(round.seconds.back().marks.size(), 30u);

  ReplayPlayer player(replay, "round.replay");
  OpenReplayedArena(player);
  ASSERT_TRUE(StepUntilSettled(player, 400));
  EXPECT_EQ(player.state(), ReplayPlayer::State::TapeEnded) << player.why();
}

TEST_F(ReplayRound, ARoundThatPartsStopsAtTheSecondNamingTheObject) {
  ReplayPlayer player(Record(), "round.replay");
  OpenReplayedArena(player);
  app_->StepFrames(150);
  // A breakable item loses a point of life that it did not lose when the round was recorded.
  game::Combat_Item* item = game::Combat_Controller::Instance()->itemController->Items.at(3).get();
  item->currentHP -= 1;
  ASSERT_TRUE(StepUntilSettled(player, 400));
  EXPECT_EQ(player.state(), ReplayPlayer::State::Parted);
  EXPECT_NE(
      player.why().find("round 1 parts from the recording in second 3: the first object that differs is item 3 \"" +
                        item->gameObject()->name() + "\""),
      std::string::npos)
      << player.why();
  EXPECT_NE(player.why().find("(recorded by test build)"), std::string::npos);
}

}  // namespace
