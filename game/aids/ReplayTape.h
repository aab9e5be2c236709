#pragma once
// Recording rounds into a replay and playing them again. Both sit on the input: at the start
// of every frame they see what the window delivered, before it takes effect. The recorder keeps
// it, frame by frame from the moment a round's fighters are drawn; the player puts the recorded
// inputs in place of the window's and compares the arena once a second with the recording.
//
// A round's frames are counted from its start (the matching screen drawing the fighters) to
// its end screen. Second s is the arena as frame 60·s begins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "game/aids/ReplayFile.h"

namespace game {

// Where a round stands, watched at the start of each of its frames: when the arena opened and
// when the end screen did, and the coins the player had when it began, for the round's line.
class RoundWatch {
 public:
  void Begin();
  // Notes the scene now live; true once the end screen is.
  bool Watch();
  bool ended() const { return endSince_ >= 0; }
  // The round's line once it is settled; empty before.
  std::string LineWhenSettled() const;

 private:
  int coinsAtStart_ = 0;
  double arenaSince_ = -1, endSince_ = -1;
};

class ReplayRecorder final : public engine::InputTap {
 public:
  // Records every round from now on into `path`, naming `build` as the game that played them.
  // Writes the replay as it stands right away (no rounds yet), so that a file that cannot be
  // written is known at the start; the error text, or "".
  std::string Start(std::string path, std::string build);
  ~ReplayRecorder() override;

  void OnInputPhase(std::vector<engine::InputEvent>& events) override;
  // Keeps the round in play, if any, as unfinished and writes the replay; the error of the
  // last write, or "".
  std::string Finish();

  const ReplayFile& replay() const { return replay_; }

 private:
  void BeginRound(std::vector<engine::InputEvent>& events);
  void CloseRound();
  std::string Write();

  std::string path_;
  std::string lastError_;
  ReplayFile replay_;
  bool recording_ = false;
  int lastNumber_ = 0;
  ReplayRound round_;
  RoundWatch watch_;
  std::uint32_t frame_ = 0;
};

class ReplayPlayer final : public engine::InputTap {
 public:
  ReplayPlayer(ReplayFile replay, std::string fileName);
  ~ReplayPlayer() override;

  const ReplayFile& replay() const { return replay_; }

  // With the menu up, before round `index` of the replay is chosen: checks that this game
  // plays the recorded round (the same assets, settings document and host), sets the run up as
  // it was (the seed, the player's record, who drives the human) and starts the round record
  // in the recorded mode. The refusal, naming what differs, or "".
  std::string Begin(std::size_t index);

  enum class State {
    Idle,
    Waiting,    // begun; the round's fighters are not drawn yet
    Playing,    // the recorded inputs drive the round
    Settling,   // at the end screen, waiting for the places
    Checked,    // it played as recorded; its line is printed
    Parted,     // it did not: why() says where
    TapeEnded,  // the recording stopped in the round, which played as recorded up to there
  };
  State state() const { return state_; }
  const std::string& why() const { return why_; }

  void OnInputPhase(std::vector<engine::InputEvent>& events) override;

 private:
  void Part(const std::string& why);
  void Check(std::uint32_t second);

  ReplayFile replay_;
  std::string fileName_;
  bool attached_ = false;
  bool assetsChecked_ = false;
  std::size_t index_ = 0;
  State state_ = State::Idle;
  std::string why_;
  RoundWatch watch_;
  std::uint32_t frame_ = 0;
  std::size_t nextEvent_ = 0;
};

}  // namespace game
