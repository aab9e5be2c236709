// What an item's touch, blast or strike does to a fighter.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/match/MatchScreen.h"
#include "tests/support/CombatTest.h"

using game::Combat_ItemBrokeEffectType;
using game::Combat_ItemType;
using testing_support::CombatTest;
using testing_support::TestItem;

namespace {

// Fighter 1 stands at the origin and the item two units away on the -z side, so a push away from
// the item shows up as positive z velocity. Tests change the item's fields and call TriByItem on
// the fighter directly, so no collision has to happen for a reaction.
class ItemReactions : public CombatTest {
 protected:
  void SetUp() override {
    OpenArena(1);
    // With their AI off, fighters 1 to 5 do not walk out of the places given next, x from 30 to 60
    // at z 30, well away from the origin.
    for (int i = 1; i < 6; ++i) Fighter(i)->GetComponent<game::Combat_ActionAI>()->SetEnabled(false);
    for (int i = 0; i < 6; ++i) Place(Fighter(i), {30.0f + 6 * i, 0, 30});
    f_ = Fighter(1);
    Place(f_, {0, 0, 0});
    item_ = AddItem({0, 0, -2}, Combat_ItemType::Broke_Effect, 1);
    // The fraction makes truncation visible: 250.7 must cost 250 hit points, where rounding would
    // cost 251.
    item_->AttackValue = 250.7f;
    app_->StepFrames(2);
    // Clears whatever speed the two steps left, so later velocity checks see only what the item
    // did.
    f_->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  }
  engine::Vector3 VelocityAfterStep() {
    app_->Step();
    return f_->GetComponent<engine::Rigidbody>()->velocity();
  }
  game::Combat_ActionRole* f_ = nullptr;
  TestItem* item_ = nullptr;
};

TEST_F(ItemReactions, WalkingIntoGlassIsTheFighterStrikingIt) {
  item_->isGlass = true;
  const int hp = P(1).currentHP;
  f_->TriByItem(item_);
  EXPECT_EQ(item_->got.byPlayer, 1);
  EXPECT_EQ(item_->got.lastFrom, f_);
  EXPECT_FALSE(item_->got.lastIsHit);
  EXPECT_EQ(item_->got.lastSkill, -1);
  EXPECT_EQ(P(1).currentHP, hp);
}

TEST_F(ItemReactions, BlastsHurtAndPushAwayHeavyOrLight) {
  const int hp = P(1).currentHP;
  item_->desType = Combat_ItemBrokeEffectType::LittleBoom;
  f_->TriByItem(item_);
  EXPECT_EQ(P(1).currentHP, hp - 250) << "the item's value truncated";
  const float light = VelocityAfterStep().z;
  EXPECT_GT(light, 0) << "away from the item";
  EXPECT_EQ(f_->animator()->GetCurrentAnimatorStateInfo(0).name(), "Hurt");
  // The first blast has to wear off, and the fighter be put back at rest at the same distance, or
  // the two pushes could not be compared.
  ASSERT_TRUE(StepUntil([&] { return f_->state == game::CombatRoleState::Idle; }, 60));
  Place(f_, {0, 0, 0});
  f_->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  app_->Step();
  item_->desType = Combat_ItemBrokeEffectType::BigBoom;
  f_->TriByItem(item_);
  // Two blasts at 250 each: the big one costs no more than the little one and differs in its push
  // and animation.
  EXPECT_EQ(P(1).currentHP, hp - 500);
  EXPECT_GT(VelocityAfterStep().z, light * 1.3f);
  EXPECT_EQ(f_->animator()->GetCurrentAnimatorStateInfo(0).name(), "Hit");
}

TEST_F(ItemReactions, ObstaclesThrowFightersUpAndOnlyTheStrikingOneHurts) {
  const int hp = P(1).currentHP;
  item_->ItemType = Combat_ItemType::Obs_ForceUp;
  item_->ObsForce = 600;
  f_->TriByItem(item_);
  EXPECT_GT(VelocityAfterStep().y, 0.5f);
  EXPECT_EQ(P(1).currentHP, hp);
  app_->StepFrames(60);
  item_->ItemType = Combat_ItemType::Obs_HitUp;
  // Upward speed left from the first throw could otherwise satisfy the check below without a
  // second one.
  f_->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  f_->TriByItem(item_);
  EXPECT_EQ(P(1).currentHP, hp - 250);
  EXPECT_GT(VelocityAfterStep().y, 0.5f);
  for (Combat_ItemType quiet : {Combat_ItemType::Broke_Static, Combat_ItemType::None}) {
    item_->ItemType = quiet;
    f_->TriByItem(item_);
  }
  item_->ItemType = Combat_ItemType::Broke_Effect;
  item_->desType = Combat_ItemBrokeEffectType::None;
  f_->TriByItem(item_);
  EXPECT_EQ(P(1).currentHP, hp - 250);
}

TEST_F(ItemReactions, AHealthPickupHealsEveryFighterItReachesWithItsOwnNumber) {
  // The HUD's entry is put back whatever happens here.
  struct Restore {
    // The handler set below captures the local list by reference, so it must not outlive the test;
    // the destructor runs even when an ASSERT returns early.
    game::MatchScreen saved = game::MatchScreen::Current();
    ~Restore() { game::MatchScreen::Current() = saved; }
  } restore;
  std::vector<std::pair<std::string, engine::Vector3>> shown;
  game::MatchScreen::Current().flyText = [&](const std::string& text, engine::Vector3 at) {
    shown.emplace_back(text, at);
  };
  // Off the world's origin, where a heal shows no number.
  Place(f_, {0, 0, 0.5f});
  Place(Fighter(2), {1, 0, -2});
  item_->desType = Combat_ItemBrokeEffectType::AddHP;
  const int hp1 = P(1).currentHP, hp2 = P(2).currentHP;
  // Both fighters are inside the radius of 3: fighter 1 is 2.5 from the item, fighter 2 is 1 from
  // it. Their numbers are expected in fighter order, not by distance.
  world()->DoColCheck(item_, game::Combat_ColCheckType::Circle, 3, 0, true, false, -1);
  EXPECT_EQ(P(1).currentHP, hp1 + 250);
  EXPECT_EQ(P(2).currentHP, hp2 + 250);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, "+250");
  EXPECT_EQ(shown[0].second, f_->transform()->position());
  EXPECT_EQ(shown[1].second, Fighter(2)->transform()->position());
  EXPECT_TRUE(f_->addHPEffectData.effectObj->activeSelf()) << "the healing glow";
}

TEST_F(ItemReactions, AFallenFighterIgnoresItemsButStillBreaksGlass) {
  // Only the flag is set and the hit points stay, so a loss from the blast would still show.
  P(1).isDead = true;
  item_->desType = Combat_ItemBrokeEffectType::BigBoom;
  const int hp = P(1).currentHP;
  f_->TriByItem(item_);
  EXPECT_EQ(P(1).currentHP, hp);
  item_->isGlass = true;
  f_->TriByItem(item_);
  EXPECT_EQ(item_->got.byPlayer, 1);
}

}  // namespace
