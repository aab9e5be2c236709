#pragma once
// The referee of a round. It keeps no data of its own: it runs the round record held by
// IOManagerData (revive countdowns, skill cool-downs, the mode timer, once per fixed step),
// applies damage, healing and kills by the mode's rules, ends the round and drives the match
// screen. Every request that changes the match is ignored unless the round is Gaming.
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/data/IODataSetting.h"
#include "game/match/round/IODataRound.h"

namespace game {

class IOGamingController : public engine::Component {
 public:
  // The controller on the object "IOGamingController", made on first use and kept across
  // scene loads.
  static IOGamingController* Instance();

  void FixedUpdate() override;

  // Fixed-step work, in this order; each idles unless the round is Gaming.
  void UpdatePlayerRelive();
  void UpdatePlayerSkill();
  void UpdateModeTimer();

  // Reviving.
  void PlayerRelive(int playerIndex);
  void PlayerReliveFinish(int playerIndex);
  bool isPlayerReliving(int playerIndex) const;

  // Skills, by the fighter's skill slot.
  const IODataSettingSkill& GetSkillByPlayerIndex(int playerIndex, int selfSkillIndex) const;
  bool isSkillLock(int playerIndex, int skillIndex) const;
  bool CanUseSkill(int playerIndex, int skillIndex) const;
  void UseSkill(int playerIndex, int skillIndex);

  // Mode display and counts.
  void UpdateModeText();
  float GetModeTimer() const;
  // Whole seconds as "mm:ss", hours dropped.
  static std::string FloatForTime(float time);
  int GetSingleChikenCount() const;
  int GetTeamChikenCount(int team) const;
  int GetSingleKillCount() const;
  int GetTeamKillCount(int team) const;
  // A team round's score as the mode line shows it, the human's team (0) first: kills, or in
  // the last-team-standing mode the fighters left. Nothing in the other modes.
  std::optional<std::pair<int, int>> TeamScore() const;

  // Ends the round once: GameOver, the round-over cue and ActionGameOver.
  void RoundOver();

  // Teams: only the team modes have team mates; team -1 is nobody's mate.
  bool GetIsSameTeamPlayer(int selfIndex, int targetIndex) const;
  bool GetIsSameTeamIndex(int teamSelf, int teamTarget) const;

  // Floating health bars over the bots.
  void CreateHPBar(int playerIndex, engine::Transform* target);
  void DestroyHPBar(int playerIndex);
  void UpdateHPBar(int playerIndex, float percent);

  // Damage values. On a fighter the target's Defense divides; a Defense below 1 counts as 1.
  int GetNormalAttackValue(int selfIndex) const;
  int GetNormalAttackValue(int selfIndex, int targetIndex) const;
  int GetSkillAttackValue(int selfIndex, int skillIndex) const;
  int GetSkillAttackValue(int selfIndex, int targetIndex, int skillIndex) const;
  int GetPlayerAttackValue(int selfIndex) const;

  // Health changes; a textPos of (0, 0, 0) shows no flying number.
  void PlayerAddHp(int targetIndex, int value, engine::Vector3 textPos);
  // Damage from something that is not a fighter.
  void PlayerHurt(int targetIndex, int value, engine::Vector3 textPos);
  // Damage dealt by fighter `selfIndex`.
  void PlayerHurt(int selfIndex, int targetIndex, int value, engine::Vector3 textPos);
  // A fall without a killer, and one caused by fighter `selfIndex`.
  void PlayerKill(int targetIndex);
  void PlayerKill(int selfIndex, int targetIndex);
  void AddPlayerKill(int selfIndex, int targetIndex, bool teamMode);
  // The share of its Life a fighter has left, as its bars show it; 0 when it has no Life.
  static float HPFraction(const IODataRoundPlayer& p);

 private:
  static bool IsGaming();
  static IODataRound& Round();
  static IODataRoundPlayer& Player(int playerIndex);
  static const IODataSettingMode& Mode();
  // Down (isDead) or reviving: out of reach of hits and heals.
  static bool IsOut(const IODataRoundPlayer& p) { return p.isDead || p.isReliving; }
  // Ends the round when the last-standing rule of the mode says so after `targetIndex` fell.
  void CheckChikenEnd(int targetIndex, bool teamRule);

  // Calls into the match screen; each does nothing when the scene has no such widget.
  static void ScreenHPBar(float fraction);
  static void ScreenKillCount(int count);
  static void ScreenSkillCD(int slot, float seconds, bool finished);
  static void ScreenUseSkill(int slot, float seconds);
  static void ScreenRoundOver();
  static void ScreenRelive(float seconds);
  static void ScreenReliveTimer(float seconds);
  static void ScreenReliveHide();
  static void ScreenModeText(const std::string& text);
  static void ScreenModeHide();
  static void ScreenKillCue(const IODataRoundPlayer& self, const IODataRoundPlayer& tar);
  static void ScreenFlyText(const std::string& text, engine::Vector3 worldPos);
};

}  // namespace game
