#pragma once
// `arena --drive FILE`: a development aid that plays a short list of steps against the running
// game, as a tester at the screen would, and ends the run when the list is done or a step
// gives up. One step a line; "#" starts a comment:
//
//   wait-scene FrameStart            wait until this scene is the live one
//   round-mode 1                     start a round record for mode 1 (IOManagerData::SetRoundMode)
//   click StartPanel/btnStart        tap the button, once it is operable and listened to
//   locate StartPanel/btnStart       once it is, log where it is on screen (pixels from the top
//                                    left), for a tester who taps there from outside the game
//   wait-scene FrameEnd 9000         a wait may name its own frame budget
//   print-record                     log the player's record as the game's storage holds it
//   wait-frames 120                  let that many frames pass
//   screenshot shots/fight.png       write the frame as a PNG (needs a window)
//   print-round                      once the round is settled, print its line: mode, the
//                                    human's place, damage, kills, coins paid, seconds in the arena
//   key-down W / key-up W            press or let go of a key of the desktop controls, as the
//                                    window would (W A S D Up Down Left Right J K L Space Q E Escape)
//   replay rounds.replay             play every round of the replay from the menu through the
//                                    screens, each checked against its recording (ReplayTape.h)
//   wait-hidden EndPanel/btnADTriGet wait until the object is hidden or gone (a budget as above)
//   bot-brain                        from here on the bot brain plays in the player's place, as
//                                    in --autoplay
//
// "click" finds the first name as GameObject::Find does and the rest as a path below it, so
// "StartPanel/btnStart" is the start panel's button wherever the panel hangs.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ReplayPlayer;

struct DriveStep {
  enum class Kind {
    WaitScene,
    RoundMode,
    Click,
    Locate,
    PrintRecord,
    WaitFrames,
    Screenshot,
    PrintRound,
    KeyDown,
    KeyUp,
    // A "replay" line becomes these two around each of its rounds' start buttons.
    ReplayBegin,
    ReplayEnd,
    WaitHidden,
    BotBrain,
  };
  // A round-mode step with this mode takes the settings' modes in turn, one per round.
  static constexpr int kModesInTurn = -1;
  Kind kind = Kind::WaitScene;
  // The scene name, the button path or the picture file.
  std::string target;
  int mode = 0;
  // Frames a wait-frames step lets pass.
  long long frames = 0;
  // Frames the step may wait for its condition before the run fails.
  long long budget = 0;
  // The key of a key step.
  int key = 0;
  // The replay of a replay step and the round of it.
  std::shared_ptr<ReplayPlayer> replay;
  std::size_t round = 0;
  // Where it was written, for messages.
  int line = 0;
  std::string text;
};

class DriveScript {
 public:
  // Frames a waiting step may take when its line names no budget: ten seconds at 1/60 s.
  static constexpr long long kDefaultBudget = 600;
  // The largest drive file read: far more steps than any run takes.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  struct ParseResult {
    std::vector<DriveStep> steps;
    // Empty when the text was understood; otherwise names the file, the line and the fault.
    std::string error;
  };
  static ParseResult Parse(const std::string& text, const std::string& fileName);
  static ParseResult Load(const std::string& path);
  // `rounds` whole rounds through the real screens, one mode after the other: the menu's start
  // button, matching, the round, the end panel's next button, each round's line printed.
  static std::vector<DriveStep> Autoplay(int rounds);
  // The drive of `arena --autoplay N`: those rounds with the human's fighter on the bot brain.
  static DriveScript ForAutoplay(int rounds);
  // The steps that play every round of the replay `file`, from the menu back to the menu;
  // `line` and `text` name the drive's line they stand for (0 and "" for --replay). An error
  // names the file and why it is refused.
  static ParseResult ReplaySteps(const std::string& file, int line, const std::string& text);
  // Frames a whole round may take before it counts as stuck: an hour of play at 1/60 s.
  static constexpr long long kRoundBudget = 60LL * 60 * 60;

  enum class State { Running, Passed, Failed };

  DriveScript(std::string fileName, std::vector<DriveStep> steps);

  // Called after every frame: runs the steps whose conditions hold, in order, and counts the
  // frame against the step still waiting. Logs each finished step and a failure.
  State Advance();
  // The run is ending with steps left: fails on the step that was waiting.
  void Abandon(const std::string& why);
  State state() const { return state_; }
  const std::string& error() const { return error_; }

 private:
  // True when the step is done; false while it waits. A fault fails the run.
  bool TryStep(const DriveStep& step);
  void Fail(const DriveStep& step, const std::string& why);

  void PrintRound();

  std::string fileName_;
  std::vector<DriveStep> steps_;
  // A replay's recording stopped inside a round, which played as recorded: the drive ends.
  bool replayStopped_ = false;
  // For the round lines: rounds begun, the coins when the round began, and game time when
  // each scene was last found live.
  int roundsBegun_ = 0;
  int roundsPrinted_ = 0;
  int coinsAtRoundStart_ = 0;
  double arenaSince_ = 0;
  double endSince_ = 0;
  size_t next_ = 0;
  long long waited_ = 0;
  State state_ = State::Running;
  std::string error_;
};

}  // namespace game
