/*
 * Checks the match rules for damage, healing, falls and the end of a round. Tests start a round
 * with StartRound, act through the controller gc() or the helper Fell, then read the player data
 * P(i), the round state and the HUD. A hit lowers the victim's health and raises the attacker's
 * damage total; a fall adds a kill, and the mode decides whether the victim revives and whether
 * the round ends. Player 0 is the human, whose fall or kills end some modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/match/UIIO3DHPBar.h"
#include "tests/support/MatchTest.h"
#include "tests/support/MiniHud.h"

using game::IOGameState;
using game::TypeGameMode;
using testing_support::MatchTest;
using testing_support::MiniHud;

namespace {

// ---- Damage values, with the reference settings

class DamageTest : public MatchTest {
 protected:
  void SetUp() override {
    StartRound(1);
    SetFighter(0, 0);
    SetFighter(1, 0);
  }
  // Overwrites the role the round gave the player. Life is fixed at 10000, while Attack and
  // Defense come from the role: role 1 has AttackPer 1.1, so its Attack is 500 * 1.1 = 550.
  void SetFighter(int index, int role) {
    P(index).roleIndex = role;
    P(index).roleLevel = 0;
    P(index).roleProperty = game::IODataRoleProperty(10000, game::IOToolRole::GetPropertyAttack(role, 0),
                                                     game::IOToolRole::GetPropertyDefense(role, 0));
  }
};

// Against a target the damage is x * x / Defense, where x is Attack, times PercentValue for a
// skill: 500 * 500 / 500 = 500 and 1500 * 1500 / 500 = 4500. Without a target the result is x
// itself.
TEST_F(DamageTest, ReferenceRolesDealTheTabledValues) {
  // Slot 0 of the player's skills now points to entry 2 of SkillSetting; the last argument of
  // GetSkillAttackValue is the slot.
  P(0).skillIndex = {2};  // PercentValue 3
  EXPECT_EQ(gc()->GetNormalAttackValue(0, 1), 500);
  EXPECT_EQ(gc()->GetSkillAttackValue(0, 1, 0), 4500);
  EXPECT_EQ(gc()->GetNormalAttackValue(0), 500);
  EXPECT_EQ(gc()->GetSkillAttackValue(0, 0), 1500);
  EXPECT_EQ(gc()->GetPlayerAttackValue(0), 500);
  SetFighter(0, 1);  // 暗影之手, Attack 550
  // 550 * 550 / 500 = 605.
  EXPECT_EQ(gc()->GetNormalAttackValue(0, 1), 605);
}

// Defense is the divisor, so 0 would divide by zero and a negative value would turn the damage
// negative.
TEST_F(DamageTest, DefenseBelowOneCountsAsOne) {
  P(0).skillIndex = {1};  // PercentValue 1.5: x = 750
  for (int defense : {0, -5, 1}) {
    P(1).roleProperty.Defense = defense;
    EXPECT_EQ(gc()->GetNormalAttackValue(0, 1), 500 * 500) << defense;
    EXPECT_EQ(gc()->GetSkillAttackValue(0, 1, 0), 750 * 750) << defense;
  }
}

// The square of the largest int does not fit in an int, nor does three times its value. The result
// has to stop at the limit, because a wrapped negative hit would heal the target.
TEST_F(DamageTest, HugeAttacksStopAtTheLargestHitAndNeverTurnNegative) {
  constexpr int kMax = std::numeric_limits<int>::max();
  P(0).roleProperty.Attack = kMax;
  P(0).skillIndex = {2};  // PercentValue 3
  P(1).roleProperty.Defense = 1;
  EXPECT_EQ(gc()->GetNormalAttackValue(0, 1), kMax);
  EXPECT_EQ(gc()->GetSkillAttackValue(0, 1, 0), kMax);
  EXPECT_EQ(gc()->GetSkillAttackValue(0, 0), kMax);
}

// ---- Hits and heals

TEST_F(MatchTest, HealthAndDamageSumsStopAtTheEndsOfAnInt) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  StartRound(1);
  // A target already deep below zero but still standing, hit again: it falls, never healed.
  P(2).currentHP = kMin + 50;
  P(1).damageValue = kMax - 50;
  // 1000 points would push the health below the smallest int and the damage total above the
  // largest, so both must stop at their limit.
  gc()->PlayerHurt(1, 2, 1000, {});
  EXPECT_EQ(P(2).currentHP, kMin);
  EXPECT_EQ(P(1).damageValue, kMax);
  EXPECT_EQ(P(1).killCount, 1);
  P(3).currentHP = kMin + 50;
  gc()->PlayerHurt(3, kMax, {});
  EXPECT_EQ(P(3).currentHP, kMin);
  EXPECT_TRUE(P(3).isReliving) << "the fall was counted";
  P(4).currentHP = kMax - 50;
  gc()->PlayerAddHp(4, kMax, {});
  EXPECT_EQ(P(4).currentHP, kMax);
}

// With lifePercent 0 the full Life is 0, so the bar's fraction would be 0 / 0, which is NaN, or
// 300 / 0 after the heal. The bars have to show 0 instead.
TEST_F(MatchTest, AModeWithoutALifeShareShowsEmptyBarsNeverNaN) {
  app_.AddAsset("Prefab/UI/IO3DHPBar.json", R"({"name": "IO3DHPBar",
    "components": [{"type": "UIIO3DHPBar", "imgHPBarEnemyTeam": "enemy", "imgHPBarFriendTeam": "friend"}],
    "children": [{"name": "enemy", "components": [{"type": "Image"}]},
                 {"name": "friend", "components": [{"type": "Image"}]}]})");
  game::IOStaticRes::Reset();
  ChangeSettings([](engine::Json& g) { g["ModeSetting"][1]["lifePercent"] = 0; });
  StartRound(1);
  MiniHud hud;
  ASSERT_EQ(P(0).roleProperty.Life, 0);
  gc()->CreateHPBar(2, engine::GameObject::Create("Bot2")->transform());
  auto* bar = game::IOManagerData::RoundData->HPBars[2]->GetComponent<game::UIIO3DHPBar>();
  EXPECT_EQ(bar->imgHPBar->fillAmount(), 0.0f) << "made empty";
  gc()->PlayerAddHp(0, 300, {});
  EXPECT_EQ(hud.hpBar->fillAmount(), 0.0f);
  gc()->PlayerAddHp(2, 300, {});
  EXPECT_EQ(bar->imgHPBar->fillAmount(), 0.0f);
  gc()->PlayerHurt(2, 0, 100, {});
  EXPECT_EQ(hud.hpBar->fillAmount(), 0.0f);
  EXPECT_FALSE(std::isnan(hud.hpBar->fillAmount()));
}

// The damage total takes the whole hit, not just the health that was left. After the fall, further
// hits, heals and kills must change nothing until the player is back.
TEST_F(MatchTest, OverkillIsCreditedInFullAndTheFallCountedOnce) {
  StartRound(1);
  const int hp = P(2).currentHP;
  gc()->PlayerHurt(1, 2, hp + 700, {});
  EXPECT_EQ(P(2).currentHP, -700);
  EXPECT_EQ(P(1).damageValue, hp + 700);
  EXPECT_EQ(P(1).killCount, 1);
  gc()->PlayerHurt(1, 2, 300, {});
  gc()->PlayerHurt(2, {}, {});
  gc()->PlayerAddHp(2, 500, {});
  gc()->PlayerKill(1, 2);
  EXPECT_EQ(P(2).currentHP, -700);
  EXPECT_EQ(P(1).damageValue, hp + 700);
  EXPECT_EQ(P(1).killCount, 1);
}

TEST_F(MatchTest, AFallenAttackerHurtsNobodyAndNobodyHurtsHimself) {
  StartRound(1);
  const int hp = P(1).currentHP;
  gc()->PlayerHurt(1, 1, 100, {});
  EXPECT_EQ(P(1).currentHP, hp);
  EXPECT_EQ(P(1).damageValue, 0);
  // Fell takes the attacker first: player 3 fells player 2, whose own hit then counts for nothing.
  Fell(3, 2);
  gc()->PlayerHurt(2, 1, 100, {});
  EXPECT_EQ(P(1).currentHP, hp);
}

// Health may rise above Life: from life - 100 a heal of 300 gives life + 200, and the item's hit
// of 50 leaves life + 150.
TEST_F(MatchTest, HealingHasNoCapAndTheBarsGetTheFraction) {
  StartRound(1);
  MiniHud hud;
  gc()->PlayerHurt(3, 0, 100, {});
  const int life = P(0).roleProperty.Life;
  EXPECT_FLOAT_EQ(hud.hpBar->fillAmount(), static_cast<float>(life - 100) / life);
  gc()->PlayerAddHp(0, 300, {});
  EXPECT_EQ(P(0).currentHP, life + 200);
  gc()->PlayerHurt(0, 50, {});  // from an item
  EXPECT_EQ(P(0).currentHP, life + 150);
}

TEST_F(MatchTest, NothingChangesOutsideGaming) {
  StartRound(1);
  game::IOManagerData::RoundData->GameState = IOGameState::StartCount;
  const int hp = P(2).currentHP;
  gc()->PlayerHurt(1, 2, 100, {});
  gc()->PlayerHurt(2, 100, {});
  gc()->PlayerAddHp(2, 100, {});
  gc()->PlayerKill(2);
  gc()->UseSkill(0, 0);
  EXPECT_EQ(P(2).currentHP, hp);
  EXPECT_FALSE(P(2).isDead);
  EXPECT_EQ(P(1).damageValue, 0);
  EXPECT_EQ(P(0).skillCDTimer[0], 0.0f);
}

TEST_F(MatchTest, RoundOverOnlyOnce) {
  StartRound(0);
  MiniHud hud;
  int overs = 0;
  auto h = game::IOActionFunc::ActionGameOver.Add([&] { ++overs; });
  gc()->RoundOver();
  gc()->RoundOver();
  // The human's fall would end this mode by itself, so it also shows that a finished round does
  // not raise the event again.
  Fell(1, 0);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(State(), IOGameState::GameOver);
  EXPECT_FALSE(P(0).isDead);  // ignored after the end
}

TEST_F(MatchTest, KillsCountForTheHumanOnTheHud) {
  StartRound(1);
  MiniHud hud;
  Fell(0, 3);
  EXPECT_EQ(hud.killCount->text, "击杀 1");
  EXPECT_EQ(P(0).ComboKill, 1);
  Fell(2, 0);
  EXPECT_EQ(P(0).ComboKill, 0);  // a fall ends the run
  EXPECT_EQ(P(2).killCount, 1);
}

// ---- The six modes (mode number = type number)

class ModeTest : public MatchTest {
 protected:
  // The reference list has three modes, and its entry 2 has type 3; these tests need a list in
  // which number and type agree.
  void SetUp() override { UseAllModes(); }
  TypeGameMode Type() {
    return game::IOManagerData::SettingData().ModeSetting[game::IOManagerData::RoundData->mode].type;
  }
};

// The expected outcome of a fall: revives is compared with isReliving right after it, staysOut
// with isDead once the wait is over, and teamMatesSpared with a hit on the human's mate.
struct FallCase {
  TypeGameMode mode;
  bool revives;
  bool staysOut;
  bool teamMatesSpared;
};

TEST_F(ModeTest, WhoRevivesWhoStaysOutAndWhoIsSpared) {
  const FallCase cases[] = {
      {TypeGameMode::SingleChiken, false, true, false},    {TypeGameMode::SingleTimer, true, false, false},
      {TypeGameMode::SingleKillCount, true, false, false}, {TypeGameMode::TeamKillCount, true, false, true},
      {TypeGameMode::TeamTimer, true, false, true},        {TypeGameMode::TeamChiken, false, true, true},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)));
    StartRound(static_cast<int>(c.mode));
    // By a fighter (the human on bot 4, an enemy in every mode) and by an item (bot 5).
    Fell(0, 4);
    gc()->PlayerHurt(5, 1'000'000, {});
    for (int i : {4, 5}) {
      EXPECT_TRUE(P(i).isDead);
      EXPECT_EQ(P(i).isReliving, c.revives);
    }
    EXPECT_EQ(P(0).killCount, 1);
    // Fell deals 1'000'000 damage, credited to the human. The equal item hit on bot 5 is credited
    // to nobody, so the total stays at one hit.
    EXPECT_EQ(P(0).damageValue, 1'000'000);
    // Enough steps for the revive wait to pass: in the reviving modes both bots stand again.
    Steps(252);
    for (int i : {4, 5}) EXPECT_EQ(P(i).isDead, c.staysOut);
    // Bot 1 is the human's team mate in the team modes.
    const int hp = P(1).currentHP;
    gc()->PlayerHurt(0, 1, 100, {});
    EXPECT_EQ(P(1).currentHP, c.teamMatesSpared ? hp : hp - 100);
    EXPECT_EQ(P(0).damageValue, c.teamMatesSpared ? 1'000'000 : 1'000'100);
    EXPECT_EQ(State(), IOGameState::Gaming);
  }
}

TEST_F(ModeTest, SpecialHasNoFalls) {
  StartRound(6);
  MiniHud hud;
  hud.mode->SetText("x");
  Fell(0, 4);
  EXPECT_FALSE(P(4).isDead || P(4).isReliving);
  EXPECT_FALSE(hud.mode->isShowing);
  EXPECT_EQ(State(), IOGameState::Gaming);
}

// Six players start: three falls leave 3, the item's hit leaves 2, and the fall of player 5 leaves
// only the human.
TEST_F(ModeTest, SingleChikenEndsAtTheFallThatLeavesOne) {
  StartRound(0);
  MiniHud hud;
  for (int i = 1; i <= 3; ++i) Fell(0, i);
  EXPECT_EQ(hud.modeText->text, "剩余 3");
  gc()->PlayerHurt(4, 1'000'000, {});  // an item
  EXPECT_EQ(State(), IOGameState::Gaming);
  EXPECT_EQ(hud.modeText->text, "剩余 2");
  gc()->PlayerHurt(5, 1'000'000, {});
  EXPECT_EQ(State(), IOGameState::GameOver);
}

// Each mode is ended twice, by a fighter's hit and by a direct PlayerKill. In mode 5 the round
// ends although the human's team mates still stand.
TEST_F(ModeTest, TheHumansFallEndsTheLastStandingModes) {
  for (int mode : {0, 5}) {
    StartRound(mode);
    Fell(4, 0);
    EXPECT_EQ(State(), IOGameState::GameOver) << mode;
    StartRound(mode);
    gc()->PlayerKill(0);
    EXPECT_EQ(State(), IOGameState::GameOver) << mode;
  }
}

// Players 0 to 2 are the human's team and 3 to 5 the other. The text counts who is left, so two
// falls turn 3:3 into 3:1 and the third empties the enemy team.
TEST_F(ModeTest, TeamChikenEndsWhenATeamHasNobodyLeft) {
  StartRound(5);
  MiniHud hud;
  Fell(0, 3);
  Fell(1, 4);
  EXPECT_EQ(hud.modeText->text, "我 3:1 敌");
  EXPECT_EQ(State(), IOGameState::Gaming);
  Fell(2, 5);
  EXPECT_EQ(State(), IOGameState::GameOver);
}

TEST_F(ModeTest, SingleKillCountEndsOnlyAtTheHumansTenthKill) {
  StartRound(2);
  MiniHud hud;
  // A bot that reaches 10 does not end the round; the human, set to 8, must go through 9 to 10
  // himself.
  P(1).killCount = 9;
  Fell(1, 2);
  EXPECT_EQ(P(1).killCount, 10);
  EXPECT_EQ(State(), IOGameState::Gaming);
  P(0).killCount = 8;
  Fell(0, 3);
  EXPECT_EQ(hud.modeText->text, "得分 9");
  EXPECT_EQ(State(), IOGameState::Gaming);
  Fell(0, 4);
  EXPECT_EQ(State(), IOGameState::GameOver);
}

TEST_F(ModeTest, TeamKillCountEndsAtEitherTeamsEighthKill) {
  for (int winner : {0, 1}) {
    StartRound(3);
    MiniHud hud;
    const int killer = winner == 0 ? 1 : 4, victims[] = {winner == 0 ? 3 : 0, winner == 0 ? 4 : 1};
    // With 6 kills already counted, the first fall shows 7 and the second reaches 8. The human's
    // team stands first in the text, whichever side scores.
    P(killer).killCount = 6;
    Fell(killer, victims[0]);
    EXPECT_EQ(hud.modeText->text, winner == 0 ? "我 7:0 敌" : "我 0:7 敌");
    EXPECT_EQ(State(), IOGameState::Gaming);
    Fell(killer, victims[1]);
    EXPECT_EQ(State(), IOGameState::GameOver) << winner;
    // Removes this pass's panel at once, so that the next pass starts with only its own MiniHud.
    hud.panel->gameObject()->transform()->SetParent(nullptr);
    engine::Object::DestroyImmediate(hud.panel->gameObject());
  }
}

TEST_F(ModeTest, TimedModesEndOnlyByTheClock) {
  for (int mode : {1, 4}) {
    StartRound(mode);
    // Twelve falls go past the ten and the eight kills that end the counting modes. The steps in
    // between let the human revive, since a hit on a fallen player does not count.
    for (int k = 0; k < 12; ++k) {
      Fell(mode == 1 ? 2 : 3, 0);
      Steps(252);
    }
    EXPECT_EQ(State(), IOGameState::Gaming) << mode;
    EXPECT_EQ(P(mode == 1 ? 2 : 3).killCount, 12);
  }
}

// GetIsSameTeamPlayer compares two players, GetIsSameTeamIndex two team numbers. In a mode without
// teams even equal numbers give false, and -1 does not match itself.
TEST_F(ModeTest, TeamQueries) {
  StartRound(0);
  EXPECT_FALSE(gc()->GetIsSameTeamPlayer(1, 2));
  EXPECT_FALSE(gc()->GetIsSameTeamIndex(0, 0));
  StartRound(3);
  EXPECT_TRUE(gc()->GetIsSameTeamPlayer(0, 2));
  EXPECT_FALSE(gc()->GetIsSameTeamPlayer(0, 3));
  EXPECT_TRUE(gc()->GetIsSameTeamIndex(1, 1));
  EXPECT_FALSE(gc()->GetIsSameTeamIndex(-1, -1));
  EXPECT_FALSE(gc()->GetIsSameTeamIndex(-1, 0));
}

// ---- Floating health bars

TEST_F(MatchTest, LifeBarsAreMadeReplacedFilledAndRemoved) {
  app_.AddAsset("Prefab/UI/IO3DHPBar.json", R"({"name": "IO3DHPBar",
    "components": [{"type": "UIIO3DHPBar", "txtName": "txtName",
                    "imgHPBarEnemyTeam": "enemy", "imgHPBarFriendTeam": "friend"}],
    "children": [{"name": "txtName", "components": [{"type": "Text"}]},
                 {"name": "enemy", "active": false, "components": [{"type": "Image"}]},
                 {"name": "friend", "active": false, "components": [{"type": "Image"}]}]})");
  game::IOStaticRes::Reset();
  StartRound(2);  // TeamKillCount: bot 1 is a mate, bot 3 an enemy
  engine::GameObject* fighter = engine::GameObject::Create("Bot3");
  gc()->CreateHPBar(3, fighter->transform());
  engine::GameObject* bar = game::IOManagerData::RoundData->HPBars[3];
  ASSERT_NE(bar, nullptr);
  auto* widget = bar->GetComponent<game::UIIO3DHPBar>();
  EXPECT_EQ(widget->txtName->text, P(3).playerName);
  EXPECT_EQ(widget->followTarget.get(), fighter->transform());
  EXPECT_EQ(widget->imgHPBar.get(), widget->imgHPBarEnemyTeam.get());
  // Losing a quarter of the health leaves 0.75; the tolerance covers the rounding of the integer
  // division.
  gc()->PlayerHurt(0, 3, P(3).currentHP / 4, {});
  EXPECT_NEAR(widget->imgHPBarEnemyTeam->fillAmount(), 0.75f, 0.001f);

  // The reference turns false once its object is destroyed, which happens in the step below; a raw
  // pointer could not be tested then.
  const engine::ObjectRef<engine::GameObject> old(bar);
  gc()->CreateHPBar(3, fighter->transform());  // again: the old bar goes
  app_->Step();
  EXPECT_FALSE(old);
  EXPECT_NE(game::IOManagerData::RoundData->HPBars[3], nullptr);
  gc()->CreateHPBar(1, fighter->transform());
  auto* mate = game::IOManagerData::RoundData->HPBars[1]->GetComponent<game::UIIO3DHPBar>();
  EXPECT_EQ(mate->imgHPBar.get(), mate->imgHPBarFriendTeam.get());

  Fell(0, 3);
  // A fall empties the slot, so a later update for this player has to cope with a null entry.
  EXPECT_EQ(game::IOManagerData::RoundData->HPBars[3], nullptr);
  gc()->UpdateHPBar(3, 0.5f);  // no bar: nothing
}

}  // namespace
