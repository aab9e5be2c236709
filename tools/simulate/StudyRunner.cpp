#include "StudyRunner.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "game/aids/StartedGame.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolRoundEnd.h"

namespace sim {

std::vector<StudyCase> StudyPlan::Cases() const {
  std::vector<StudyCase> cases;
  for (int mode : modes)
    for (int division : divisions)
      for (int role : roles)
        for (int level : levels) cases.push_back({mode, role, level, division});
  return cases;
}

StudyCase StudyPlan::CaseOf(long long round) const {
  // Innermost the mode, then the division, the role and the level: any run of consecutive
  // rounds spreads evenly over the modes and the divisions, so a short study still shows each.
  const long long nm = static_cast<long long>(modes.size()), nd = static_cast<long long>(divisions.size());
  const long long nr = static_cast<long long>(roles.size()), nl = static_cast<long long>(levels.size());
  long long i = round % (nm * nd * nr * nl);
  StudyCase c;
  c.mode = modes[static_cast<size_t>(i % nm)];
  i /= nm;
  c.division = divisions[static_cast<size_t>(i % nd)];
  i /= nd;
  c.role = roles[static_cast<size_t>(i % nr)];
  i /= nr;
  c.level = levels[static_cast<size_t>(i)];
  return c;
}

namespace {

// Division points in the middle of a division, where a player of it spends most rounds.
int DivisionPoints(int division) { return 5 * division + 2; }

RoundEnd EndOf(game::TypeGameMode type) {
  switch (type) {
    case game::TypeGameMode::SingleChiken:
    case game::TypeGameMode::TeamChiken:
      return RoundEnd::LastStanding;
    case game::TypeGameMode::SingleTimer:
    case game::TypeGameMode::TeamTimer:
      return RoundEnd::Time;
    default:
      return RoundEnd::KillTarget;
  }
}

}  // namespace

// The application a document's rounds are played in, with the boot's objects a round needs
// and the document as the configuration server would have sent it.
class StudyRunner::Session {
 public:
  Session(const std::string& document, const std::string& assetsDir, const std::string& dataDir) {
    engine::ProcessState::Reset();
    engine::ApplicationConfig cfg;
    cfg.headless = true;
    cfg.assetsDir = assetsDir;
    cfg.dataDir = dataDir;
    // One fixed step a frame: the round's course is the same as in a game at any frame rate.
    cfg.frameTime = engine::Time::fixedDeltaTime();
    app_ = std::make_unique<engine::Application>(cfg);
    game::MakeStartedGame(document, 0, 0, 0);
  }
  ~Session() {
    app_.reset();
    engine::ProcessState::Reset();
  }
  engine::Application& app() { return *app_; }

 private:
  std::unique_ptr<engine::Application> app_;
};

StudyRunner::StudyRunner(std::string assetsDir, std::string dataDir)
    : assetsDir_(std::move(assetsDir)), dataDir_(std::move(dataDir)) {}

StudyRunner::~StudyRunner() = default;

SimulatedRound StudyRunner::Play(const std::string& document, const StudyCase& c, std::uint64_t seed,
                                 double stallSeconds, StudyDocument which) {
  // One application at a time: another document's goes before this one's starts.
  if (!session_ || sessionDocument_ != document) {
    session_.reset();
    session_ = std::make_unique<Session>(document, assetsDir_, dataDir_);
    sessionDocument_ = document;
  }
  Session& session = *session_;
  session.app().random().Seed(seed);
  game::IOManagerData::ClearData();
  game::IODataFrame& record = game::IOManagerData::CurrentData();
  std::vector<game::IODataRole> roles = record.RoleData();
  if (c.role < 0 || static_cast<size_t>(c.role) >= roles.size())
    throw std::runtime_error(engine::Str("the document has no role ", c.role));
  roles[static_cast<size_t>(c.role)].level = c.level;
  record.SetRoleData(std::move(roles));
  record.SetCurrentRoleIndex(c.role);
  record.SetDivision(DivisionPoints(c.division));

  const auto& modes = game::IOManagerData::SettingData().ModeSetting;
  if (c.mode < 0 || static_cast<size_t>(c.mode) >= modes.size())
    throw std::runtime_error(engine::Str("the document has no mode ", c.mode));
  const game::IODataSettingMode& mode = modes[static_cast<size_t>(c.mode)];
  const RoundEnd end = EndOf(mode.type);
  const double limit = stallSeconds + (end == RoundEnd::Time ? mode.value : 0);

  game::Combat_ActionRole::SetBotDrivesHuman(true);
  game::IOManagerData::SetRoundMode(c.mode);
  // The first round of the seed's run, whichever this is of the session's.
  game::IOManagerData::RoundData->number = 1;
  game::IOManagerData::RandRoundPlayer();
  session.app().scenes().LoadSceneNow("FrameGame");

  game::IODataRound& round = *game::IOManagerData::RoundData;
  const size_t n = round.roundPlayer.size();
  std::vector<int> deaths(n, 0);
  std::vector<bool> down(n, false);
  // The bot level each fighter entered the arena with (a revived fighter draws again).
  std::vector<int> aiLevel(n, -1);
  long long playingSteps = 0;
  const double step = engine::Time::fixedDeltaTime();
  bool stalled = false;
  while (round.GameState != game::IOGameState::GameOver) {
    session.app().Step();
    if (round.GameState == game::IOGameState::Gaming) ++playingSteps;
    if (game::Combat_Controller* world = game::Combat_Controller::Instance(); world && world->playerController)
      for (const auto& fighter : world->playerController->Players) {
        const int i = fighter ? fighter->PlayerIndex : -1;
        if (i < 0 || static_cast<size_t>(i) >= n || aiLevel[static_cast<size_t>(i)] >= 0) continue;
        if (auto* ai = fighter->GetComponent<game::Combat_ActionAI>()) aiLevel[static_cast<size_t>(i)] = ai->AILevel;
      }
    for (size_t i = 0; i < n; ++i) {
      const game::IODataRoundPlayer& p = round.roundPlayer[i];
      const bool isDown = p.isDead || p.isReliving;
      if (isDown && !down[i]) ++deaths[i];
      down[i] = isDown;
    }
    if (static_cast<double>(playingSteps) * step > limit) {
      stalled = true;
      break;
    }
  }
  // The game's own settlement places the fighters and pays the player's seat.
  const game::IORoundEndResult result = game::IOToolRoundEnd::Caculate();

  SimulatedRound out;
  out.document = which;
  out.seed = seed;
  out.mode = c.mode;
  out.modeType = static_cast<int>(mode.type);
  out.division = c.division;
  out.seconds = static_cast<double>(playingSteps) * step;
  out.end = stalled                                                           ? RoundEnd::Stalled
            : end == RoundEnd::LastStanding && round.roundPlayer.at(0).isDead ? RoundEnd::PlayerFell
                                                                              : end;
  out.coins = result.coin;
  for (size_t i = 0; i < n; ++i) {
    const game::IODataRoundPlayer& p = round.roundPlayer[i];
    out.fighters.push_back(
        {p.roleIndex, p.roleLevel, aiLevel[i], p.team, p.Rank + 1, p.damageValue, p.killCount, deaths[i]});
  }
  return out;
}

}  // namespace sim
