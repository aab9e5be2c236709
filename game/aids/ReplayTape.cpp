#include "game/aids/ReplayTape.h"

#include <iostream>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/crypto/Fingerprint.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/aids/ArenaDigest.h"
#include "game/aids/RoundLine.h"
#include "game/boot/COSDataManager.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/HostName.h"
#include "game/platform/PlayerPrefsManager.h"

namespace game {

namespace {

engine::InputService& Input() { return engine::Application::Current().GetOrAddService<engine::InputService>(); }

std::string LiveScene() {
  const engine::Scene* scene = engine::Application::Current().scenes().GetActiveScene();
  return scene ? scene->name() : "";
}

// The round whose fighters have been drawn, if its number is `number` (any number when 0).
const IODataRound* DrawnRound() {
  const IODataRound* round = IOManagerData::RoundData.get();
  return round && !round->roundPlayer.empty() ? round : nullptr;
}

void Detach(engine::InputTap* tap) {
  if (!engine::Application::HasCurrent()) return;
  if (auto* input = engine::Application::Current().GetService<engine::InputService>(); input && input->tap() == tap)
    input->SetTap(nullptr);
}

}  // namespace

// --- RoundWatch --------------------------------------------------------------------------------

void RoundWatch::Begin() {
  coinsAtStart_ = IOManagerData::CurrentData().Coin();
  arenaSince_ = endSince_ = -1;
}

bool RoundWatch::Watch() {
  const std::string scene = LiveScene();
  const double now = engine::Application::Current().time().time();
  if (scene == "FrameGame" && arenaSince_ < 0) arenaSince_ = now;
  if (scene == "FrameEnd" && endSince_ < 0) endSince_ = now;
  return ended();
}

std::string RoundWatch::LineWhenSettled() const {
  const IODataRound* round = DrawnRound();
  // The end screen settles the round as it opens: the places are there a frame later.
  if (!ended() || !round || round->roundPlayer[0].Rank < 0) return "";
  return RoundLine(*round, IOManagerData::CurrentData().Coin() - coinsAtStart_, endSince_ - arenaSince_);
}

// --- ReplayRecorder ----------------------------------------------------------------------------

std::string ReplayRecorder::Start(std::string path, std::string build) {
  engine::Application& app = engine::Application::Current();
  path_ = std::move(path);
  replay_.build = std::move(build);
  replay_.seed = app.random().seed();
  replay_.platform = CurrentPlatformType();
  replay_.assets = AssetsFingerprint(app.assets().root());
  Input().SetTap(this);
  return Write();
}

ReplayRecorder::~ReplayRecorder() { Detach(this); }

void ReplayRecorder::OnInputPhase(std::vector<engine::InputEvent>& events) {
  const IODataRound* round = DrawnRound();
  // A round left before it was settled (a new one drawn, or the menu back) stays as far as it went.
  if (recording_ && ((round && round->number != round_.number) || LiveScene() == "FrameStart")) CloseRound();
  if (!recording_ && round && round->number != lastNumber_) BeginRound(events);
  if (!recording_) return;
  if (!watch_.ended()) {
    if (watch_.Watch()) {
      // The end screen is live: the round's frames end here.
      round_.frames = frame_;
    } else {
      for (const engine::InputEvent& e : events) round_.events.push_back({frame_, e});
      if (frame_ > 0 && frame_ % ReplayFile::kFramesPerSecond == 0) round_.seconds.push_back(ArenaDigest::Take());
      ++frame_;
    }
  }
  if (watch_.ended()) {
    round_.line = watch_.LineWhenSettled();
    if (!round_.line.empty()) {
      round_.finished = true;
      CloseRound();
    }
  }
}

void ReplayRecorder::BeginRound(std::vector<engine::InputEvent>& events) {
  const IODataRound& round = *DrawnRound();
  lastNumber_ = round.number;
  if (replay_.settingsName.empty())
    if (const COSDataManager* cos = COSDataManager::Instance()) {
      replay_.settingsName = cos->TrapSettingDocumentName();
      replay_.settings = engine::Fingerprint::Of(cos->TrapSettingJsonStr);
    }
  round_ = ReplayRound();
  round_.number = round.number;
  round_.mode = round.mode;
  round_.botDrivesHuman = Combat_ActionRole::BotDrivesHuman();
  round_.playerRecord = engine::ToJson(IOManagerData::CurrentData()).dump();
  // The round's first frame starts from nothing held: what the player held as it began is
  // pressed again on it, before what came in that frame.
  std::vector<engine::InputEvent> first{{engine::InputEvent::Kind::ReleaseAll, 0, false, {}}};
  for (const engine::InputEvent& e : Input().HeldAsEvents()) first.push_back(e);
  first.insert(first.end(), events.begin(), events.end());
  for (const engine::InputEvent& e : first) round_.events.push_back({0, e});
  events.clear();
  watch_.Begin();
  frame_ = 0;
  recording_ = true;
}

void ReplayRecorder::CloseRound() {
  recording_ = false;
  if (!watch_.ended()) round_.frames = frame_;
  if (round_.frames == 0) return;
  replay_.rounds.push_back(std::move(round_));
  round_ = ReplayRound();
  if (!Write().empty()) engine::Log::Error(lastError_);
}

std::string ReplayRecorder::Write() {
  lastError_ = replay_.Save(path_);
  const size_t n = replay_.rounds.size();
  if (lastError_.empty())
    engine::Log::Info(engine::Str("Replay: ", path_, " holds ", n, n == 1 ? " round" : " rounds"));
  return lastError_;
}

std::string ReplayRecorder::Finish() {
  Detach(this);
  if (recording_) CloseRound();
  return lastError_;
}

// --- ReplayPlayer ------------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(ReplayFile replay, std::string fileName)
    : replay_(std::move(replay)), fileName_(std::move(fileName)) {}

ReplayPlayer::~ReplayPlayer() { Detach(this); }

std::string ReplayPlayer::Begin(std::size_t index) {
  engine::Application& app = engine::Application::Current();
  const ReplayRound& r = replay_.rounds.at(index);
  const std::string round = engine::Str("round ", index + 1, " of ", fileName_);
  if (!assetsChecked_) {
    if (AssetsFingerprint(app.assets().root()) != replay_.assets)
      return fileName_ + " was recorded with other assets: those under " + app.assets().root() +
             " differ from the ones it was played with, and would play another round";
    assetsChecked_ = true;
  }
  const COSDataManager* cos = COSDataManager::Instance();
  if (!cos || !cos->HasTrapSetting()) return fileName_ + ": the game has no settings document to play it with";
  if (engine::Fingerprint::Of(cos->TrapSettingJsonStr) != replay_.settings)
    return engine::Str(fileName_, " was recorded with another settings document: this game's ",
                       cos->TrapSettingDocumentName(), " differs from the ", replay_.settingsName,
                       " it was played with, and would play another round");
  if (CurrentPlatformType() != replay_.platform)
    return engine::Str(fileName_, " was recorded on the host ", replay_.platform, "; this game serves ",
                       CurrentPlatformType(), " (--platform ", replay_.platform, ")");
  if (static_cast<std::size_t>(r.mode) >= IOManagerData::ModeCount())
    return engine::Str(round, " plays mode ", r.mode, ", which the settings document does not have");
  try {
    engine::FromJson<IODataFrame>(engine::Json::parse(r.playerRecord), IOManagerData::kPlayerDataKey);
  } catch (const std::exception& e) {
    return engine::Str(round, ": the player's record it began with cannot be read: ", e.what());
  }
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  if (!prefs) return fileName_ + ": there is no PlayerPrefsManager on \"Main\" to hold the player's record";

  // The run as it was: its seed (the round draws from it by its number), the player's record
  // read as the game reads it, and who fights in the player's place.
  app.random().Seed(replay_.seed);
  prefs->SetString(IOManagerData::kPlayerDataKey, r.playerRecord);
  IOManagerData::ReloadData();
  IOManagerData::CurrentData();
  Combat_ActionRole::SetBotDrivesHuman(r.botDrivesHuman);
  IOManagerData::SetRoundMode(r.mode);
  IOManagerData::RoundData->number = r.number;
  if (!attached_) {
    Input().SetTap(this);
    attached_ = true;
  }
  index_ = index;
  state_ = State::Waiting;
  why_.clear();
  return "";
}

void ReplayPlayer::OnInputPhase(std::vector<engine::InputEvent>& events) {
  // Whoever sits at the window watches: only the recorded inputs play.
  events.clear();
  const ReplayRound& r = replay_.rounds.at(index_);
  if (state_ == State::Waiting) {
    const IODataRound* round = DrawnRound();
    if (!round || round->number != r.number) return;
    state_ = State::Playing;
    watch_.Begin();
    frame_ = 0;
    nextEvent_ = 0;
  }
  if (state_ == State::Playing) {
    const bool atEnd = watch_.Watch();
    if (frame_ == r.frames) {
      if (!r.finished) {
        state_ = State::TapeEnded;
        const std::string line =
            engine::Str("Replay ", fileName_, ": the recording of round ", index_ + 1, " stops after ", frame_,
                        " frames; the round played as recorded up to there");
        std::cout << line << std::endl;
        engine::Log::Info(line);
        return;
      }
      if (!atEnd)
        return Part(engine::Str("round ", index_ + 1, " reached its end screen after ", r.frames,
                                " frames when it was recorded; here it goes on"));
      state_ = State::Settling;
    } else {
      if (atEnd)
        return Part(engine::Str("round ", index_ + 1, " reached its end screen after ", frame_,
                                " frames; when it was recorded, after ", r.frames));
      while (nextEvent_ < r.events.size() && r.events[nextEvent_].frame == frame_)
        events.push_back(r.events[nextEvent_++].event);
      if (frame_ > 0 && frame_ % ReplayFile::kFramesPerSecond == 0) Check(frame_ / ReplayFile::kFramesPerSecond);
      ++frame_;
      return;
    }
  }
  if (state_ == State::Settling) {
    const std::string line = watch_.LineWhenSettled();
    if (line.empty()) return;
    const std::string printed = engine::Str("Round ", index_ + 1, ": ", line);
    std::cout << printed << std::endl;
    engine::Log::Info("Replay: " + printed);
    if (line != r.line) return Part(engine::Str("round ", index_ + 1, " ended otherwise than recorded (", r.line, ")"));
    state_ = State::Checked;
    engine::Log::Info(engine::Str("Replay: round ", index_ + 1, " played as recorded: ", r.frames, " frames, ",
                                  r.seconds.size(), " seconds of the arena alike"));
  }
}

void ReplayPlayer::Check(std::uint32_t second) {
  const ArenaSecond now = ArenaDigest::Take();
  const ArenaSecond& was = replay_.rounds[index_].seconds.at(second - 1);
  if (now == was) return;
  std::size_t i = 0;
  while (i < now.marks.size() && i < was.marks.size() && now.marks[i] == was.marks[i]) ++i;
  std::string what;
  if (i < now.marks.size() && i < was.marks.size())
    what = "the first object that differs is " + ArenaDigest::Describe(i);
  else if (now.marks.size() != was.marks.size())
    what =
        engine::Str("the arena holds ", now.marks.size(), " combat objects where the recording held ", was.marks.size(),
                    (i < now.marks.size() ? "; the first one more is " + ArenaDigest::Describe(i) : ""));
  else
    what = "every object's own mark matches, but their states together do not";
  Part(engine::Str("round ", index_ + 1, " parts from the recording in second ", second, ": ", what, " (recorded by ",
                   replay_.build, ")"));
}

void ReplayPlayer::Part(const std::string& why) {
  state_ = State::Parted;
  why_ = why;
}

}  // namespace game
