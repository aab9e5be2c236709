#include "game/match/IOGamingController.h"

#include <cstdlib>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "game/data/IOManagerData.h"
#include "game/data/RoleArithmetic.h"
#include "game/match/IOActionFunc.h"
#include "game/match/MatchScreen.h"
#include "game/ui/common/IOStaticRes.h"

namespace game {

ARENA_COMPONENT(IOGamingController) {}

namespace {
engine::ObjectRef<IOGamingController> instance;

// Countdowns act on the step on which they go below zero. One that lands exactly on zero
// would neither count on nor finish, so it is put just below zero and finishes on the next
// step like any other.
constexpr float kJustBelowZero = -std::numeric_limits<float>::min();
float OffZero(float timer) { return timer == 0.0f ? kJustBelowZero : timer; }

bool IsTeamMode(TypeGameMode t) {
  return t == TypeGameMode::TeamKillCount || t == TypeGameMode::TeamTimer || t == TypeGameMode::TeamChiken;
}

// A Defense below 1 (a settings slip) would divide by zero or flip the sign; it counts as 1.
float DefenseDivisor(int defense) { return defense < 1 ? 1.0f : static_cast<float>(defense); }

std::string TwoDigits(int n) {
  const std::string digits = std::to_string(std::abs(n));
  return (n < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}
}  // namespace

IOGamingController* IOGamingController::Instance() {
  if (!instance) {
    engine::GameObject* go = engine::GameObject::Create("IOGamingController");
    instance.Reset(go->AddComponent<IOGamingController>());
    engine::Object::DontDestroyOnLoad(go);
  }
  return instance.get();
}

void IOGamingController::FixedUpdate() {
  UpdatePlayerRelive();
  UpdatePlayerSkill();
  UpdateModeTimer();
}

bool IOGamingController::IsGaming() {
  return IOManagerData::RoundData && IOManagerData::RoundData->GameState == IOGameState::Gaming;
}

IODataRound& IOGamingController::Round() { return *IOManagerData::RoundData; }

IODataRoundPlayer& IOGamingController::Player(int playerIndex) {
  return Round().roundPlayer.at(static_cast<size_t>(playerIndex));
}

const IODataSettingMode& IOGamingController::Mode() {
  return IOManagerData::SettingData().ModeSetting.at(static_cast<size_t>(Round().mode));
}

float IOGamingController::HPFraction(const IODataRoundPlayer& p) {
  // A mode without a life share gives fighters no Life to divide by: their bars are empty.
  if (p.roleProperty.Life <= 0) return 0.0f;
  return static_cast<float>(p.currentHP) / static_cast<float>(p.roleProperty.Life);
}

// ---- The clock

void IOGamingController::UpdatePlayerRelive() {
  if (!IsGaming()) return;
  const float step = engine::Time::fixedDeltaTime();
  for (size_t i = 0; i < Round().roundPlayer.size(); ++i) {
    IODataRoundPlayer& p = Round().roundPlayer[i];
    if (!p.isReliving) continue;
    if (p.reliveTimer > 0) {
      p.reliveTimer -= step;
      if (i == 0) ScreenReliveTimer(p.reliveTimer);
    } else {
      // Below zero, or exactly on it (a revive time of 0, or one that landed there).
      p.reliveTimer = 0;
      PlayerReliveFinish(static_cast<int>(i));
    }
  }
}

void IOGamingController::UpdatePlayerSkill() {
  if (!IsGaming()) return;
  const float step = engine::Time::fixedDeltaTime();
  for (size_t i = 0; i < Round().roundPlayer.size(); ++i) {
    std::vector<float>& timers = Round().roundPlayer[i].skillCDTimer;
    for (size_t slot = 0; slot < timers.size(); ++slot) {
      float& t = timers[slot];
      if (t > 0) {
        t -= step;
        const float shown = t;
        t = OffZero(t);
        if (i == 0) ScreenSkillCD(static_cast<int>(slot), shown, false);
      } else if (t < 0) {
        t = 0;
        if (i == 0) ScreenSkillCD(static_cast<int>(slot), 0, true);
      }
    }
  }
}

void IOGamingController::UpdateModeTimer() {
  if (!IsGaming()) return;
  const TypeGameMode type = Mode().type;
  if (type != TypeGameMode::SingleTimer && type != TypeGameMode::TeamTimer) return;
  Round().ModeTimer -= engine::Time::fixedDeltaTime();
  ScreenModeText(FloatForTime(Round().ModeTimer));
  if (Round().ModeTimer < 0) {
    Round().ModeTimer = 0;
    RoundOver();
  }
}

// ---- Reviving

void IOGamingController::PlayerRelive(int playerIndex) {
  if (!IsGaming()) return;
  IODataRoundPlayer& p = Player(playerIndex);
  if (p.isReliving) return;
  p.isReliving = true;
  p.isDead = true;
  p.reliveTimer = IOManagerData::SettingData().ReliveTimeSetting;
  p.ComboKill = 0;
  if (playerIndex == 0) ScreenRelive(p.reliveTimer);
}

void IOGamingController::PlayerReliveFinish(int playerIndex) {
  IODataRoundPlayer& p = Player(playerIndex);
  p.currentHP = p.roleProperty.Life;
  p.isReliving = false;
  p.isDead = false;
  IOActionFunc::InvokePlayerRelive(playerIndex);
  if (playerIndex == 0) {
    const IODataRoundPlayer& human = Player(0);
    ScreenHPBar(HPFraction(human));
    ScreenReliveTimer(human.reliveTimer);
    ScreenReliveHide();
  }
}

bool IOGamingController::isPlayerReliving(int playerIndex) const { return Player(playerIndex).isReliving; }

// ---- Skills

const IODataSettingSkill& IOGamingController::GetSkillByPlayerIndex(int playerIndex, int selfSkillIndex) const {
  return IOManagerData::GetSettingSkillByIndex(Player(playerIndex).skillIndex.at(static_cast<size_t>(selfSkillIndex)));
}

bool IOGamingController::isSkillLock(int playerIndex, int skillIndex) const {
  return Player(playerIndex).roleLevel < GetSkillByPlayerIndex(playerIndex, skillIndex).UnlockLevel;
}

bool IOGamingController::CanUseSkill(int playerIndex, int skillIndex) const {
  return !isSkillLock(playerIndex, skillIndex) &&
         !(Player(playerIndex).skillCDTimer.at(static_cast<size_t>(skillIndex)) > 0);
}

void IOGamingController::UseSkill(int playerIndex, int skillIndex) {
  if (!IsGaming() || Player(playerIndex).isReliving || !CanUseSkill(playerIndex, skillIndex)) return;
  const float cd = GetSkillByPlayerIndex(playerIndex, skillIndex).CD;
  // A cool-down of 0 still tells the screen that the slot is ready again on the next step.
  Player(playerIndex).skillCDTimer[static_cast<size_t>(skillIndex)] = OffZero(cd);
  if (playerIndex == 0) ScreenUseSkill(skillIndex, cd);
}

// ---- Mode display and counts

void IOGamingController::UpdateModeText() {
  const std::string us = "我 ", enemy = " 敌";
  switch (Mode().type) {
    case TypeGameMode::SingleChiken:
      ScreenModeText("剩余 " + std::to_string(GetSingleChikenCount()));
      break;
    case TypeGameMode::SingleTimer:
    case TypeGameMode::TeamTimer:
      ScreenModeText(FloatForTime(GetModeTimer()));
      break;
    case TypeGameMode::SingleKillCount:
      ScreenModeText("得分 " + std::to_string(GetSingleKillCount()));
      break;
    case TypeGameMode::TeamKillCount:
    case TypeGameMode::TeamChiken: {
      const auto [own, other] = *TeamScore();
      ScreenModeText(us + std::to_string(own) + ":" + std::to_string(other) + enemy);
      break;
    }
    case TypeGameMode::Special:
      ScreenModeHide();
      break;
  }
}

float IOGamingController::GetModeTimer() const { return Round().ModeTimer; }

std::string IOGamingController::FloatForTime(float time) {
  const int s = engine::Mathf::TruncToInt(time) % 3600;
  return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

int IOGamingController::GetSingleChikenCount() const {
  int n = 0;
  for (const IODataRoundPlayer& p : Round().roundPlayer) n += p.isDead ? 0 : 1;
  return n;
}

int IOGamingController::GetTeamChikenCount(int team) const {
  int n = 0;
  for (const IODataRoundPlayer& p : Round().roundPlayer) n += (p.team == team && !p.isDead) ? 1 : 0;
  return n;
}

int IOGamingController::GetSingleKillCount() const { return Player(0).killCount; }

int IOGamingController::GetTeamKillCount(int team) const {
  int n = 0;
  for (const IODataRoundPlayer& p : Round().roundPlayer) n += p.team == team ? p.killCount : 0;
  return n;
}

std::optional<std::pair<int, int>> IOGamingController::TeamScore() const {
  const TypeGameMode type = Mode().type;
  if (!IsTeamMode(type)) return std::nullopt;
  if (type == TypeGameMode::TeamChiken) return std::pair{GetTeamChikenCount(0), GetTeamChikenCount(1)};
  return std::pair{GetTeamKillCount(0), GetTeamKillCount(1)};
}

void IOGamingController::RoundOver() {
  if (Round().GameState == IOGameState::GameOver) return;
  Round().GameState = IOGameState::GameOver;
  ScreenRoundOver();
  IOActionFunc::InvokeGameOver();
}

// ---- Teams

bool IOGamingController::GetIsSameTeamPlayer(int selfIndex, int targetIndex) const {
  return GetIsSameTeamIndex(Player(selfIndex).team, Player(targetIndex).team);
}

bool IOGamingController::GetIsSameTeamIndex(int teamSelf, int teamTarget) const {
  if (teamSelf == -1 || teamTarget == -1) return false;
  return IsTeamMode(Mode().type) && teamSelf == teamTarget;
}

// ---- Floating health bars

void IOGamingController::CreateHPBar(int playerIndex, engine::Transform* target) {
  DestroyHPBar(playerIndex);
  const std::shared_ptr<engine::Template> tpl = IOStaticRes::IO3DHPBar();
  if (!tpl) {
    engine::Log::Error("Floating health bar template Prefab/UI/IO3DHPBar is missing; no bar for " +
                       Player(playerIndex).playerName);
    return;
  }
  engine::GameObject* bar = engine::Object::Instantiate(*tpl);
  if (const auto& init = MatchScreen::Current().initBar)
    init(bar, Player(playerIndex).playerName, target, GetIsSameTeamPlayer(0, playerIndex));
  Round().HPBars[playerIndex] = bar;
  // Full for a fighter at full health; empty for one the mode gave no Life.
  UpdateHPBar(playerIndex, HPFraction(Player(playerIndex)));
}

void IOGamingController::DestroyHPBar(int playerIndex) {
  engine::ObjectRef<engine::GameObject>& bar = Round().HPBars[playerIndex];
  if (bar) engine::Object::Destroy(bar.get());
  bar = nullptr;
}

void IOGamingController::UpdateHPBar(int playerIndex, float percent) {
  const auto it = Round().HPBars.find(playerIndex);
  if (it == Round().HPBars.end() || !it->second) return;
  if (const auto& update = MatchScreen::Current().updateBar) update(it->second.get(), percent);
}

// ---- Damage values

int IOGamingController::GetNormalAttackValue(int selfIndex) const { return Player(selfIndex).roleProperty.Attack; }

int IOGamingController::GetNormalAttackValue(int selfIndex, int targetIndex) const {
  return RoleArithmetic::NormalBlow(Player(selfIndex).roleProperty.Attack, Player(targetIndex).roleProperty.Defense);
}

int IOGamingController::GetSkillAttackValue(int selfIndex, int skillIndex) const {
  const float a = static_cast<float>(Player(selfIndex).roleProperty.Attack);
  return engine::Mathf::TruncToInt(GetSkillByPlayerIndex(selfIndex, skillIndex).PercentValue * a);
}

int IOGamingController::GetSkillAttackValue(int selfIndex, int targetIndex, int skillIndex) const {
  const float x = GetSkillByPlayerIndex(selfIndex, skillIndex).PercentValue *
                  static_cast<float>(Player(selfIndex).roleProperty.Attack);
  const float d = DefenseDivisor(Player(targetIndex).roleProperty.Defense);
  return engine::Mathf::TruncToInt(x * (x / d));
}

int IOGamingController::GetPlayerAttackValue(int selfIndex) const { return Player(selfIndex).roleProperty.Attack; }

// ---- Health, falls and kills

void IOGamingController::PlayerAddHp(int targetIndex, int value, engine::Vector3 textPos) {
  if (!IsGaming()) return;
  IODataRoundPlayer& t = Player(targetIndex);
  if (IsOut(t)) return;
  // No cap at Life: a heal at full health goes above it. Only the range of an int stops it.
  t.currentHP = engine::Mathf::AddClamped(t.currentHP, value);
  UpdateHPBar(targetIndex, HPFraction(t));
  if (targetIndex == 0) ScreenHPBar(HPFraction(t));
  if (!(textPos == engine::Vector3())) ScreenFlyText("+" + std::to_string(value), textPos);
}

void IOGamingController::PlayerHurt(int targetIndex, int value, engine::Vector3 textPos) {
  if (!IsGaming()) return;
  IODataRoundPlayer& t = Player(targetIndex);
  if (IsOut(t)) return;
  t.currentHP = engine::Mathf::SubtractClamped(t.currentHP, value);
  UpdateHPBar(targetIndex, HPFraction(t));
  if (t.currentHP <= 0) PlayerKill(targetIndex);
  if (targetIndex == 0) ScreenHPBar(HPFraction(Player(0)));
  if (!(textPos == engine::Vector3())) ScreenFlyText("-" + std::to_string(value), textPos);
}

void IOGamingController::PlayerHurt(int selfIndex, int targetIndex, int value, engine::Vector3 textPos) {
  if (!IsGaming() || selfIndex == targetIndex) return;
  IODataRoundPlayer& self = Player(selfIndex);
  IODataRoundPlayer& t = Player(targetIndex);
  if (IsOut(self) || IsOut(t) || GetIsSameTeamPlayer(selfIndex, targetIndex)) return;
  // Sums stop at the ends of an int, so a huge hit still fells and never wraps into a heal.
  t.currentHP = engine::Mathf::SubtractClamped(t.currentHP, value);
  self.damageValue = engine::Mathf::AddClamped(self.damageValue, value);  // also what goes past the target's health
  UpdateHPBar(targetIndex, HPFraction(t));
  if (t.currentHP <= 0) PlayerKill(selfIndex, targetIndex);
  if (targetIndex == 0) ScreenHPBar(HPFraction(Player(0)));
  if (!(textPos == engine::Vector3())) ScreenFlyText("-" + std::to_string(value), textPos);
}

void IOGamingController::AddPlayerKill(int selfIndex, int targetIndex, bool teamMode) {
  IODataRoundPlayer& self = Player(selfIndex);
  const IODataRoundPlayer& t = Player(targetIndex);
  if (teamMode && self.team == t.team) return;
  self.killCount += 1;
  self.ComboKill += 1;
  if (selfIndex == 0) ScreenKillCount(self.killCount);
  ScreenKillCue(self, t);
}

void IOGamingController::CheckChikenEnd(int targetIndex, bool teamRule) {
  const int left = teamRule ? GetTeamChikenCount(Player(targetIndex).team) : GetSingleChikenCount();
  if (targetIndex == 0 || left == (teamRule ? 0 : 1)) RoundOver();
}

void IOGamingController::PlayerKill(int targetIndex) {
  if (!IsGaming() || IsOut(Player(targetIndex))) return;
  DestroyHPBar(targetIndex);
  switch (Mode().type) {
    case TypeGameMode::SingleChiken:
    case TypeGameMode::TeamChiken:
      Player(targetIndex).isDead = true;
      UpdateModeText();
      CheckChikenEnd(targetIndex, Mode().type == TypeGameMode::TeamChiken);
      break;
    case TypeGameMode::SingleTimer:
    case TypeGameMode::SingleKillCount:
    case TypeGameMode::TeamKillCount:
    case TypeGameMode::TeamTimer:
      PlayerRelive(targetIndex);
      UpdateModeText();
      break;
    case TypeGameMode::Special:
      UpdateModeText();
      break;
  }
}

void IOGamingController::PlayerKill(int selfIndex, int targetIndex) {
  if (!IsGaming() || IsOut(Player(targetIndex))) return;
  DestroyHPBar(targetIndex);
  const IODataSettingMode& mode = Mode();
  switch (mode.type) {
    case TypeGameMode::SingleChiken:
    case TypeGameMode::TeamChiken: {
      const bool team = mode.type == TypeGameMode::TeamChiken;
      AddPlayerKill(selfIndex, targetIndex, team);
      Player(targetIndex).isDead = true;
      UpdateModeText();
      CheckChikenEnd(targetIndex, team);
      break;
    }
    case TypeGameMode::SingleTimer:
    case TypeGameMode::TeamTimer:
      AddPlayerKill(selfIndex, targetIndex, mode.type == TypeGameMode::TeamTimer);
      PlayerRelive(targetIndex);
      UpdateModeText();
      break;
    case TypeGameMode::SingleKillCount:
    case TypeGameMode::TeamKillCount: {
      const bool team = mode.type == TypeGameMode::TeamKillCount;
      AddPlayerKill(selfIndex, targetIndex, team);
      PlayerRelive(targetIndex);
      const int kills = team ? GetTeamKillCount(Player(selfIndex).team) : GetSingleKillCount();
      UpdateModeText();
      if (kills == mode.value) RoundOver();
      break;
    }
    case TypeGameMode::Special:
      UpdateModeText();
      break;
  }
}

// ---- The match screen

namespace {
template <typename F, typename... A>
void Show(const F& entry, A&&... args) {
  if (entry) entry(std::forward<A>(args)...);
}
const MatchScreen& Screen() { return MatchScreen::Current(); }
}  // namespace

void IOGamingController::ScreenHPBar(float fraction) { Show(Screen().hpBar, fraction); }
void IOGamingController::ScreenKillCount(int count) { Show(Screen().killCount, count); }
void IOGamingController::ScreenSkillCD(int slot, float seconds, bool finished) {
  Show(Screen().skillCD, slot, seconds, finished);
}
void IOGamingController::ScreenUseSkill(int slot, float seconds) { Show(Screen().useSkill, slot, seconds); }
void IOGamingController::ScreenRoundOver() { Show(Screen().roundOver); }
void IOGamingController::ScreenRelive(float seconds) { Show(Screen().relive, seconds); }
void IOGamingController::ScreenReliveTimer(float seconds) { Show(Screen().reliveTimer, seconds); }
void IOGamingController::ScreenReliveHide() { Show(Screen().reliveHide); }
void IOGamingController::ScreenModeText(const std::string& text) { Show(Screen().modeText, text); }
void IOGamingController::ScreenModeHide() { Show(Screen().modeHide); }
void IOGamingController::ScreenKillCue(const IODataRoundPlayer& self, const IODataRoundPlayer& tar) {
  Show(Screen().killCue, self, tar);
}
void IOGamingController::ScreenFlyText(const std::string& text, engine::Vector3 worldPos) {
  Show(Screen().flyText, text, worldPos);
}

}  // namespace game
