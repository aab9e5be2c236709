#include "game/aids/DriveScript.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/aids/ReplayFile.h"
#include "game/aids/ReplayTape.h"
#include "game/aids/RoundLine.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"

namespace game {

namespace {

struct StepSyntax {
  const char* word;
  DriveStep::Kind kind;
  // What the step's words after the first are, for messages; empty when it takes none.
  const char* argument;
  bool hasBudget;
};

const StepSyntax kSteps[] = {
    {"wait-scene", DriveStep::Kind::WaitScene, "a scene name", true},
    {"round-mode", DriveStep::Kind::RoundMode, "a mode number", false},
    {"click", DriveStep::Kind::Click, "a button path", true},
    {"locate", DriveStep::Kind::Locate, "a button path", true},
    {"print-record", DriveStep::Kind::PrintRecord, "", false},
    {"wait-frames", DriveStep::Kind::WaitFrames, "a number of frames", false},
    {"screenshot", DriveStep::Kind::Screenshot, "a picture file", false},
    {"print-round", DriveStep::Kind::PrintRound, "", true},
    {"key-down", DriveStep::Kind::KeyDown, "a key", false},
    {"key-up", DriveStep::Kind::KeyUp, "a key", false},
    {"replay", DriveStep::Kind::ReplayBegin, "a replay file", false},
    {"wait-hidden", DriveStep::Kind::WaitHidden, "an object path", true},
    {"bot-brain", DriveStep::Kind::BotBrain, "", false},
};

constexpr const char* kKeyList = "W A S D Up Down Left Right J K L Space Q E Escape";

bool ParseWhole(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The button a click path names: its first part a name as GameObject::Find finds it (or,
// when several objects have that name, the first under which the rest of the path lies), the
// rest a path below it. Null with the reason when there is none.
// The object at `path`: the first name as GameObject::Find finds it, the rest a path below it.
engine::GameObject* FindObject(const std::string& path, std::string& why) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  engine::GameObject* go = engine::GameObject::Find(first);
  if (go && slash != std::string::npos) {
    const std::string rest = path.substr(slash + 1);
    engine::Transform* below = go->transform()->Find(rest);
    if (!below) {
      engine::World& world = engine::Application::Current().world();
      for (const engine::Scene* scene :
           {world.dontDestroyOnLoadScene(), engine::Application::Current().scenes().GetActiveScene()})
        for (engine::GameObject* root : world.RootsOf(scene))
          if (!below && root->name() == first && root->activeInHierarchy() && !root->IsDestroyPending())
            below = root->transform()->Find(rest);
    }
    go = below ? below->gameObject() : nullptr;
  }
  if (!go) why = "there is no object " + path;
  return go;
}

engine::Button* FindButton(const std::string& path, std::string& why) {
  engine::GameObject* go = FindObject(path, why);
  if (!go) return nullptr;
  auto* button = go->GetComponent<engine::Button>();
  if (!button) why = path + " is not a button";
  return button;
}

}  // namespace

DriveScript::ParseResult DriveScript::Parse(const std::string& text, const std::string& fileName) {
  ParseResult r;
  std::istringstream lines(text);
  std::string lineText;
  for (int line = 1; std::getline(lines, lineText); ++line) {
    if (auto hash = lineText.find('#'); hash != std::string::npos) lineText.erase(hash);
    std::istringstream in(lineText);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) continue;
    const std::string where = fileName + ":" + std::to_string(line) + ": ";
    const StepSyntax* syntax = nullptr;
    for (const StepSyntax& s : kSteps)
      if (words[0] == s.word) syntax = &s;
    if (!syntax) {
      r.error = where + "unknown step \"" + words[0] +
                "\" (steps: wait-scene, round-mode, click, locate, print-record, wait-frames, screenshot, "
                "print-round, key-down, key-up, replay, wait-hidden, bot-brain)";
      return r;
    }
    const bool takesArgument = *syntax->argument != '\0';
    const size_t most = 1 + (takesArgument ? 1 : 0) + (syntax->hasBudget ? 1 : 0);
    if (takesArgument && words.size() < 2) {
      r.error = where + words[0] + " needs " + syntax->argument;
      return r;
    }
    if (words.size() > most) {
      r.error = where + words[0] + " takes " +
                (takesArgument ? std::string(syntax->argument) + (syntax->hasBudget ? " and a frame budget" : "")
                               : std::string("nothing")) +
                "; \"" + words[most] + "\" is one word too many";
      return r;
    }
    DriveStep step;
    step.kind = syntax->kind;
    step.line = line;
    step.budget = kDefaultBudget;
    step.text = words[0];
    for (size_t i = 1; i < words.size(); ++i) step.text += " " + words[i];
    if (takesArgument) step.target = words[1];
    if (step.kind == DriveStep::Kind::RoundMode) {
      long long mode = 0;
      if (!ParseWhole(words[1], mode) || mode < 0 || mode > std::numeric_limits<int>::max()) {
        r.error = where + "round-mode needs a mode number of 0 or more, not \"" + words[1] + "\"";
        return r;
      }
      step.mode = static_cast<int>(mode);
    }
    if (step.kind == DriveStep::Kind::WaitFrames) {
      if (!ParseWhole(words[1], step.frames) || step.frames < 1) {
        r.error = where + "wait-frames needs a number of frames of at least 1, not \"" + words[1] + "\"";
        return r;
      }
      // It never gives up: it is done when its frames have passed.
      step.budget = step.frames + 1;
    }
    if (step.kind == DriveStep::Kind::KeyDown || step.kind == DriveStep::Kind::KeyUp) {
      const engine::Key key = engine::KeyNamed(words[1]);
      if (key == engine::Key::Count) {
        r.error =
            where + words[0] + " needs a key of the desktop controls (" + kKeyList + "), not \"" + words[1] + "\"";
        return r;
      }
      step.key = static_cast<int>(key);
    }
    if (step.kind == DriveStep::Kind::ReplayBegin) {
      ParseResult replay = ReplaySteps(words[1], line, step.text);
      if (!replay.error.empty()) {
        r.error = where + replay.error;
        return r;
      }
      r.steps.insert(r.steps.end(), replay.steps.begin(), replay.steps.end());
      continue;
    }
    const size_t budgetWord = takesArgument ? 2 : 1;
    if (syntax->hasBudget && words.size() > budgetWord &&
        (!ParseWhole(words[budgetWord], step.budget) || step.budget < 1)) {
      r.error = where + "the frame budget of " + words[0] + " must be a whole number of at least 1, not \"" +
                words[budgetWord] + "\"";
      return r;
    }
    r.steps.push_back(std::move(step));
  }
  if (r.steps.empty()) r.error = fileName + " holds no steps";
  return r;
}

DriveScript::ParseResult DriveScript::Load(const std::string& path) {
  std::string text;
  try {
    text = engine::AssetStore::ReadPlainFile(path, kMaxFileBytes);
  } catch (const engine::AssetError& e) {
    ParseResult r;
    r.error = std::string("cannot read the drive file ") + e.what();
    return r;
  }
  return Parse(text, path);
}

std::vector<DriveStep> DriveScript::Autoplay(int rounds) {
  std::vector<DriveStep> steps;
  auto add = [&](DriveStep::Kind kind, std::string target, long long budget, std::string text) {
    DriveStep s;
    s.kind = kind;
    s.target = std::move(target);
    s.budget = budget;
    s.text = std::move(text);
    s.line = static_cast<int>(steps.size()) + 1;
    if (kind == DriveStep::Kind::RoundMode) s.mode = DriveStep::kModesInTurn;
    steps.push_back(std::move(s));
  };
  for (int i = 0; i < rounds; ++i) {
    add(DriveStep::Kind::WaitScene, "FrameStart", kDefaultBudget, "wait-scene FrameStart");
    add(DriveStep::Kind::RoundMode, "", kDefaultBudget, "round-mode (the next mode)");
    add(DriveStep::Kind::Click, "StartPanel/btnStart", kDefaultBudget, "click StartPanel/btnStart");
    add(DriveStep::Kind::WaitScene, "FrameMatching", kDefaultBudget, "wait-scene FrameMatching");
    add(DriveStep::Kind::WaitScene, "FrameGame", kDefaultBudget, "wait-scene FrameGame");
    add(DriveStep::Kind::WaitScene, "FrameEnd", kRoundBudget, "wait-scene FrameEnd");
    add(DriveStep::Kind::PrintRound, "", kDefaultBudget, "print-round");
    add(DriveStep::Kind::Click, "EndPanel/btnNext", kDefaultBudget, "click EndPanel/btnNext");
  }
  add(DriveStep::Kind::WaitScene, "FrameStart", kDefaultBudget, "wait-scene FrameStart");
  return steps;
}

DriveScript::ParseResult DriveScript::ReplaySteps(const std::string& file, int line, const std::string& text) {
  ParseResult r;
  ReplayFile::Decoded decoded = ReplayFile::Load(file);
  if (!decoded.error.empty()) {
    r.error = decoded.error;
    return r;
  }
  if (decoded.file.rounds.empty()) {
    r.error = file + " holds no rounds";
    return r;
  }
  const size_t rounds = decoded.file.rounds.size();
  auto player = std::make_shared<ReplayPlayer>(std::move(decoded.file), file);
  auto add = [&](DriveStep::Kind kind, std::string target, size_t round, long long budget, const std::string& what) {
    DriveStep s;
    s.kind = kind;
    s.target = std::move(target);
    s.replay = player;
    s.round = round;
    s.budget = budget;
    s.line = line;
    s.text = engine::Str(text.empty() ? "" : text + ", ", "round ", round + 1, ": ", what);
    r.steps.push_back(std::move(s));
  };
  for (size_t i = 0; i < rounds; ++i) {
    add(DriveStep::Kind::WaitScene, "FrameStart", i, kDefaultBudget, "wait-scene FrameStart");
    add(DriveStep::Kind::ReplayBegin, "", i, kDefaultBudget, "set up as recorded");
    add(DriveStep::Kind::Click, "StartPanel/btnStart", i, kDefaultBudget, "click StartPanel/btnStart");
    add(DriveStep::Kind::ReplayEnd, "", i, kRoundBudget, "played and checked");
    add(DriveStep::Kind::Click, "EndPanel/btnNext", i, kDefaultBudget, "click EndPanel/btnNext");
  }
  return r;
}

DriveScript DriveScript::ForAutoplay(int rounds) {
  Combat_ActionRole::SetBotDrivesHuman(true);
  return DriveScript("--autoplay", Autoplay(rounds));
}

DriveScript::DriveScript(std::string fileName, std::vector<DriveStep> steps)
    : fileName_(std::move(fileName)), steps_(std::move(steps)) {}

DriveScript::State DriveScript::Advance() {
  while (state_ == State::Running && next_ < steps_.size()) {
    const DriveStep& step = steps_[next_];
    if (!TryStep(step)) {
      if (state_ == State::Running && ++waited_ >= step.budget) {
        std::string why;
        if (step.kind == DriveStep::Kind::WaitScene) {
          why = "the scene is still \"" + engine::Application::Current().scenes().GetActiveScene()->name() + "\"";
        } else if (step.kind == DriveStep::Kind::PrintRound) {
          why = "the round has not been settled";
        } else if (step.kind == DriveStep::Kind::ReplayEnd) {
          why = "the replayed round has not been settled";
        } else if (step.kind == DriveStep::Kind::WaitHidden) {
          why = step.target + " is still shown";
        } else if (engine::Button* button = FindButton(step.target, why)) {
          why = !button->IsOperable() ? "the button is hidden, disabled or not interactable"
                                      : "nothing listens to its clicks";
        }
        Fail(step, engine::Str("gave up after ", step.budget, " frames: ", why));
      }
      return state_;
    }
    engine::Log::Info(engine::Str("Drive line ", step.line, " done: ", step.text));
    ++next_;
    waited_ = 0;
    if (replayStopped_) {
      // Nothing recorded follows for the round in play: the steps after it cannot be played.
      state_ = State::Passed;
      engine::Log::Info(engine::Str("Drive ", fileName_, " passed: its replay's recording ended, ", next_, " of ",
                                    steps_.size(), " steps played"));
      return state_;
    }
  }
  if (state_ == State::Running) {
    state_ = State::Passed;
    engine::Log::Info(engine::Str("Drive ", fileName_, " passed: ", steps_.size(), " steps"));
  }
  return state_;
}

bool DriveScript::TryStep(const DriveStep& step) {
  switch (step.kind) {
    case DriveStep::Kind::WaitScene: {
      if (engine::Application::Current().scenes().GetActiveScene()->name() != step.target) return false;
      const double now = engine::Application::Current().time().time();
      if (step.target == "FrameGame") arenaSince_ = now;
      if (step.target == "FrameEnd") endSince_ = now;
      return true;
    }
    case DriveStep::Kind::WaitFrames:
      return waited_ >= step.frames;
    case DriveStep::Kind::WaitHidden: {
      std::string why;
      const engine::GameObject* go = FindObject(step.target, why);
      return !go || !go->activeInHierarchy();
    }
    case DriveStep::Kind::BotBrain:
      Combat_ActionRole::SetBotDrivesHuman(true);
      return true;
    case DriveStep::Kind::Screenshot: {
      auto* renderer = engine::Application::Current().GetService<engine::Renderer>();
      if (!renderer) {
        Fail(step, "there is no window to take the picture from: leave out --headless");
        return false;
      }
      try {
        renderer->DrawAndCapture().WritePng(step.target);
      } catch (const std::exception& e) {
        Fail(step, e.what());
        return false;
      }
      engine::Log::Info("Drive: screenshot written to " + step.target);
      return true;
    }
    case DriveStep::Kind::PrintRound: {
      // The end panel settles the round as it opens; the line waits for the places.
      const IODataRound* round = IOManagerData::RoundData.get();
      if (!round || round->roundPlayer.empty() || round->roundPlayer[0].Rank < 0) return false;
      PrintRound();
      return true;
    }
    case DriveStep::Kind::Click:
    case DriveStep::Kind::Locate: {
      std::string why;
      engine::Button* button = FindButton(step.target, why);
      // A tap before the screen's script has hooked the button would change nothing.
      if (!button || !button->IsOperable() ||
          (button->onClick.listenerCount() == 0 && button->onClick.persistentCalls.empty()))
        return false;
      if (step.kind == DriveStep::Kind::Click) {
        button->Click();
        return true;
      }
      // For a tester outside the game, who taps there as a finger would.
      const auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
      const engine::EventSystem& events = engine::Application::Current().GetOrAddService<engine::EventSystem>();
      const engine::Vector2 centre = rect ? rect->GetScreenRect().center() : engine::Vector2{};
      engine::Log::Info(engine::Str("Drive: ", step.target, " is at ", static_cast<int>(centre.x), ",",
                                    static_cast<int>(events.screenHeight() - centre.y), " of ", events.screenWidth(),
                                    "x", events.screenHeight(), " from the top left"));
      return true;
    }
    case DriveStep::Kind::RoundMode:
      try {
        const size_t modes = IOManagerData::SettingData().ModeSetting.size();
        const int mode =
            step.mode == DriveStep::kModesInTurn && modes > 0 ? roundsBegun_ % static_cast<int>(modes) : step.mode;
        if (mode < 0 || static_cast<size_t>(mode) >= modes) {
          Fail(step, engine::Str("the settings document has ", modes, " modes, numbered from 0"));
          return false;
        }
        IOManagerData::SetRoundMode(mode);
        ++roundsBegun_;
        coinsAtRoundStart_ = IOManagerData::CurrentData().Coin();
      } catch (const std::exception& e) {
        Fail(step, e.what());
        return false;
      }
      return true;
    case DriveStep::Kind::KeyDown:
    case DriveStep::Kind::KeyUp:
      engine::Application::Current().GetOrAddService<engine::InputService>().OnKey(
          static_cast<engine::Key>(step.key), step.kind == DriveStep::Kind::KeyDown);
      return true;
    case DriveStep::Kind::ReplayBegin:
      if (std::string refused = step.replay->Begin(step.round); !refused.empty()) {
        Fail(step, refused);
        return false;
      }
      return true;
    case DriveStep::Kind::ReplayEnd:
      switch (step.replay->state()) {
        case ReplayPlayer::State::Checked:
          return true;
        case ReplayPlayer::State::TapeEnded:
          replayStopped_ = true;
          return true;
        case ReplayPlayer::State::Parted:
          Fail(step, step.replay->why());
          return false;
        default:
          return false;
      }
    case DriveStep::Kind::PrintRecord: {
      PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
      const std::string stored = prefs ? prefs->GetString(IOManagerData::kPlayerDataKey) : "";
      if (stored.empty()) {
        Fail(step, prefs ? std::string("nothing is stored under ") + IOManagerData::kPlayerDataKey
                         : std::string("there is no PlayerPrefsManager on \"Main\" to read the storage"));
        return false;
      }
      engine::Log::Info(std::string("Drive: stored ") + IOManagerData::kPlayerDataKey + " " + stored);
      return true;
    }
  }
  return false;
}

void DriveScript::PrintRound() {
  const std::string line =
      engine::Str("Round ", ++roundsPrinted_, ": ",
                  RoundLine(*IOManagerData::RoundData, IOManagerData::CurrentData().Coin() - coinsAtRoundStart_,
                            endSince_ - arenaSince_));
  std::cout << line << std::endl;
  engine::Log::Info("Drive: " + line);
}

void DriveScript::Abandon(const std::string& why) {
  if (state_ != State::Running) return;
  if (next_ < steps_.size()) Fail(steps_[next_], why);
}

void DriveScript::Fail(const DriveStep& step, const std::string& why) {
  state_ = State::Failed;
  // A drive made by the game itself has no lines to name.
  const std::string where = step.line > 0 ? engine::Str(fileName_, ":", step.line) : fileName_;
  error_ = engine::Str("Drive ", where, " (", step.text, ") failed: ", why);
  engine::Log::Error(error_);
}

}  // namespace game
