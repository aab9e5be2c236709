/*
 * Checks the rules for role properties, prices, divisions, coins and skill slots by calling the
 * static tools on the fixture's player record. A change is confirmed in the saved JSON, which
 * StoredInt parses afresh, and in the last message the pop-up kept. MarkPopup goes before a step
 * that must stay silent. Steps within a case build on one another, so moving one changes the
 * numbers expected after it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/json/Json.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolCoin.h"
#include "game/progression/IOToolDiv.h"
#include "game/progression/IOToolRole.h"
#include "game/progression/IOToolRoundEnd.h"
#include "game/progression/IOToolSkill.h"
#include "tests/support/GameDataTest.h"

namespace {

using game::IOManagerData;
using game::IOToolDiv;
using game::IOToolRole;
using game::TypeDiv;
using game::TypeMessage;

class ProgressionRules : public testing_support::GameDataTest {
 protected:
  // Marks the pop-up so that a rule that announces nothing leaves the mark.
  void MarkPopup() {
    message_->lastKind = TypeMessage::RoleUpgrade;
    message_->lastValue = -12345;
    message_->lastText = "mark";
  }
  // Reads the saved text instead of the live record, so a rule that changes memory without writing
  // it fails here.
  int StoredInt(const char* key) { return engine::Json::parse(Stored("IOPlayerData"))[key].get<int>(); }
};

TEST_F(ProgressionRules, PropertiesByLevelAreSinglePrecisionAndTruncated) {
  struct Case {
    int role, level, life, attack, defense;
  };
  // The rows fit base values of 10000, 500 and 500, times a role factor, times 1 plus 0.05 per
  // level. Role 1 at level 1 has attack 500 * 1.1 * 1.05 = 577.5, cut to 577; role 4 at level 3
  // has life 10000 * 1.2 * 1.15 = 13800.
  const Case cases[] = {
      {0, 0, 10000, 500, 500},
      {0, 1, 10500, 525, 525},
      {0, 2, 11000, 550, 550},
      {0, 3, 11500, 575, 575},
      {0, 4, 12000, 600, 600},
      {7, 0, 12000, 600, 600},  // 奉先, 1.2
      // 0.9 and 1.1 are not exact in single precision: 0.9f * 10000 rounds back to 9000 in
      // floats (in doubles it would fall to 8999); halves are cut toward zero.
      {1, 0, 9000, 550, 500},
      {1, 1, 9450, 577, 525},
      {2, 1, 11550, 472, 525},
      {2, 2, 12100, 495, 550},
      {4, 3, 13800, 460, 575},  // 疾风剑客, 1.2 / 0.8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IOToolRole::GetPropertyLife(c.role, c.level), c.life) << c.role << "@" << c.level;
    EXPECT_EQ(IOToolRole::GetPropertyAttack(c.role, c.level), c.attack) << c.role << "@" << c.level;
    EXPECT_EQ(IOToolRole::GetPropertyDefense(c.role, c.level), c.defense) << c.role << "@" << c.level;
  }
}

TEST_F(ProgressionRules, Prices) {
  // Starts at 1000 and grows by 1500 per index, so index 5 costs 1000 + 5 * 1500 = 8500.
  const int unlock[] = {1000, 2500, 4000, 5500, 7000, 8500};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(IOToolRole::GetUnlockCoin(i), unlock[i]) << i;
  // Starts at 300 and grows by 450 per level, so level 3 costs 300 + 3 * 450 = 1650.
  const int upgrade[] = {300, 750, 1200, 1650};
  for (int level = 0; level < 4; ++level) EXPECT_EQ(IOToolRole::GetUpGradeCoin(level), upgrade[level]) << level;
}

TEST_F(ProgressionRules, DivisionsStarsAndProgressAtTheBoundaries) {
  struct Case {
    int points;
    TypeDiv type;
    int stars;
    float percent;
    TypeDiv next, last;
  };
  // Five points make a division, and stars are the remainder plus one: 14 is two full divisions
  // and 4 over, so 黄金 with 5 stars. From 20 up the division stays 王者 while the stars keep
  // counting, and the bar stays full. The lowest division is its own previous one and the top is
  // its own next.
  const Case cases[] = {
      {0, TypeDiv::青铜, 1, 0.2f, TypeDiv::白银, TypeDiv::青铜},
      {4, TypeDiv::青铜, 5, 1.0f, TypeDiv::白银, TypeDiv::青铜},
      {5, TypeDiv::白银, 1, 0.2f, TypeDiv::黄金, TypeDiv::青铜},
      {9, TypeDiv::白银, 5, 1.0f, TypeDiv::黄金, TypeDiv::青铜},
      {10, TypeDiv::黄金, 1, 0.2f, TypeDiv::星耀, TypeDiv::白银},
      {14, TypeDiv::黄金, 5, 1.0f, TypeDiv::星耀, TypeDiv::白银},
      {15, TypeDiv::星耀, 1, 0.2f, TypeDiv::王者, TypeDiv::黄金},
      {19, TypeDiv::星耀, 5, 1.0f, TypeDiv::王者, TypeDiv::黄金},
      {20, TypeDiv::王者, 1, 1.0f, TypeDiv::王者, TypeDiv::星耀},
      {23, TypeDiv::王者, 4, 1.0f, TypeDiv::王者, TypeDiv::星耀},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IOToolDiv::GetDivType(c.points), c.type) << c.points;
    EXPECT_EQ(IOToolDiv::GetDivStarCount(c.points), c.stars) << c.points;
    EXPECT_FLOAT_EQ(IOToolDiv::GetDivPercent(static_cast<float>(c.points)), c.percent) << c.points;
    EXPECT_EQ(IOToolDiv::GetNextDiv(c.points), c.next) << c.points;
    EXPECT_EQ(IOToolDiv::GetLastDiv(c.points), c.last) << c.points;
  }
  // The fraction of a point counts: 7.5 is 2.5 into its division, and (2.5 + 1) / 5 = 0.7. Cutting
  // to 7 first would give 0.6.
  EXPECT_FLOAT_EQ(IOToolDiv::GetDivPercent(7.5f), 0.7f);
}

TEST_F(ProgressionRules, DivisionNames) {
  // Values 5 and 6, and -1 below, lie outside the five divisions and get the placeholder name
  // instead of reading past the names.
  const char* names[] = {"青铜", "白银", "黄金", "星耀", "王者", "--", "--"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(IOToolDiv::TransDivTypeName(static_cast<TypeDiv>(i)), names[i]) << i;
  EXPECT_EQ(IOToolDiv::TransDivTypeName(static_cast<TypeDiv>(-1)), "--");
}

TEST_F(ProgressionRules, DivisionMovesAreWrittenAndAnnounced) {
  IOToolDiv::DegradeDiv();  // at 0: stays 0, still announced
  EXPECT_EQ(IOManagerData::CurrentData().Division(), 0);
  EXPECT_EQ(message_->lastKind, TypeMessage::DeDiv);
  IOToolDiv::UpgradeDiv();
  IOToolDiv::UpgradeDiv();
  // Two steps up from 0 give 2; had the earlier loss gone down to -1, this would be 1.
  EXPECT_EQ(StoredInt("Division"), 2);
  EXPECT_EQ(message_->lastKind, TypeMessage::UpDiv);
  IOToolDiv::DegradeDiv();
  EXPECT_EQ(StoredInt("Division"), 1);
}

TEST_F(ProgressionRules, CoinsAreWrittenAndOnlyGainsAnnounced) {
  MarkPopup();
  game::IOToolCoin::MinusCoin(250);  // no check: the caller compares first
  EXPECT_EQ(StoredInt("Coin"), -250);
  // The mark is still there, so spending coins sent no message.
  EXPECT_EQ(message_->lastValue, -12345);
  game::IOToolCoin::GetCoin(300);
  EXPECT_EQ(StoredInt("Coin"), 50);
  EXPECT_EQ(message_->lastKind, TypeMessage::Coin);
  EXPECT_EQ(message_->lastValue, 300);
  EXPECT_EQ(message_->lastText, "");
}

TEST_F(ProgressionRules, CoinsPricesAndPropertiesStopAtTheEndsOfAnInt) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  game::IOToolCoin::GetCoin(kMax);
  // The sum would pass the largest int, so the balance stays at the top instead of wrapping to a
  // negative number.
  game::IOToolCoin::GetCoin(kMax);
  EXPECT_EQ(StoredInt("Coin"), kMax);
  // Starting from -10 makes the subtraction pass the lowest int; from 0 the result would still fit
  // and the lower limit would not be reached.
  IOManagerData::CurrentData().SetCoin(-10);
  game::IOToolCoin::MinusCoin(kMax);
  EXPECT_EQ(StoredInt("Coin"), kMin);
  EXPECT_EQ(IOToolRole::GetPropertyLife(7, kMax), kMax);
  EXPECT_EQ(IOToolRole::GetUnlockCoin(kMax), kMax);
  EXPECT_EQ(IOToolRole::GetUpGradeCoin(kMax), kMax);
  EXPECT_EQ(game::IOToolRoundEnd::GetRankCoin(kMax), 0) << "a rank past every coin pays nothing";
}

TEST_F(ProgressionRules, RoleChangesAreWrittenAndAnnounced) {
  IOToolRole::UnlockRole(5);
  EXPECT_TRUE(IOManagerData::CurrentData().RoleData()[5].isUnlock);
  EXPECT_EQ(message_->lastKind, TypeMessage::RoleUnlock);
  // A role message carries the role's name in the text and leaves the number at 0.
  EXPECT_EQ(message_->lastValue, 0);
  EXPECT_EQ(message_->lastText, "末日使者");
  IOToolRole::UpgradeLevel(5);
  EXPECT_EQ(message_->lastKind, TypeMessage::RoleUpgrade);
  EXPECT_EQ(message_->lastText, "末日使者");
  // Compares the whole saved entry, so both the unlock and the one level gained must have been
  // written.
  EXPECT_EQ(engine::Json::parse(Stored("IOPlayerData"))["RoleData"][5],
            engine::Json::parse(R"({"isUnlock":true,"level":1})"));
  MarkPopup();
  IOToolRole::ChangeRole(5);
  EXPECT_EQ(StoredInt("CurrentRoleIndex"), 5);
  // Choosing a role is saved but not announced, unlike unlocking or upgrading it.
  EXPECT_EQ(message_->lastValue, -12345);
}

TEST_F(ProgressionRules, RulesWorkWithoutAPopup) {
  // With the pop-up gone, the gain must still be saved, so the check reads the stored record and
  // not message_.
  engine::Object::DestroyImmediate(message_->gameObject());
  game::IOToolCoin::GetCoin(10);
  EXPECT_EQ(StoredInt("Coin"), 10);
}

TEST_F(ProgressionRules, SkillSlotsAndTheirUnlockLevel) {
  engine::Json doc = engine::Json::parse(testing_support::BundledSettingsDocument());
  // Raises one skill's unlock level in a parsed copy of the bundled settings, which is handed over
  // before the first skill lookup.
  doc["GameSetting"]["SkillSetting"][6]["UnlockLevel"] = 2;
  cos_->SetTrapSettingJsonStr(doc.dump());
  // Role 6's one slot is skill 6; role 2's is skill 3.
  EXPECT_TRUE(game::IOToolSkill::GetSkillSettingData(2, 0).Equals(game::IODataSettingSkill(10, 1, 0)));
  EXPECT_EQ(game::IOToolSkill::GetSkillSettingData(6, 0).UnlockLevel, 2);
  EXPECT_FALSE(game::IOToolSkill::isSkillUnlock(6, 0));
  IOToolRole::UpgradeLevel(6);
  // Level 1 is still below the required 2. The next upgrade reaches it exactly, and an equal level
  // is enough to unlock.
  EXPECT_FALSE(game::IOToolSkill::isSkillUnlock(6, 0));
  IOToolRole::UpgradeLevel(6);
  EXPECT_TRUE(game::IOToolSkill::isSkillUnlock(6, 0));
  // Role 2 was never upgraded, so its skill is open from level 0.
  EXPECT_TRUE(game::IOToolSkill::isSkillUnlock(2, 0));
}

}  // namespace
