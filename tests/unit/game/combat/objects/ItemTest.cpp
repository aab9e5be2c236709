// Items: what they are made with, what breaking them does (heals, blasts, chains), glass, the
// obstacles' strikes, and their removal once their pieces have fallen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_Item_DamageComponent.h"
#include "game/match/MatchScreen.h"
#include "tests/support/WorldObjectsTest.h"

using game::Combat_Item;
using game::Combat_ItemBrokeEffectType;
using game::Combat_ItemController;
using game::IOGameState;
using testing_support::TestNPC;
using testing_support::WorldObjectsTest;

namespace {

// The bounds are running totals in the order AddHP, BigBoom, LittleBoom, so 0.2, 0.4 and 0.7 mean
// shares of 0.2, 0.2 and 0.3, and the remaining 0.3 is None. A draw equal to a bound belongs to
// the next effect.
TEST(ItemBounds, AnEffectTakesTheFirstCumulativeBoundItsDrawIsBelow) {
  struct Case {
    float r;
    Combat_ItemBrokeEffectType want;
  };
  const Case cases[] = {
      {0, Combat_ItemBrokeEffectType::AddHP},         {0.1999f, Combat_ItemBrokeEffectType::AddHP},
      {0.2f, Combat_ItemBrokeEffectType::BigBoom},    {0.3999f, Combat_ItemBrokeEffectType::BigBoom},
      {0.4f, Combat_ItemBrokeEffectType::LittleBoom}, {0.6999f, Combat_ItemBrokeEffectType::LittleBoom},
      {0.7f, Combat_ItemBrokeEffectType::None},       {1, Combat_ItemBrokeEffectType::None}};
  for (const Case& c : cases) EXPECT_EQ(Combat_ItemController::BrokeEffectOf(c.r, 0.2f, 0.4f, 0.7f), c.want) << c.r;
}

// The draw is compared with the two bounds in turn, and the index is capped by the number of
// templates. 0.8 is past 0.6 and gives index 1 of two but 2 of three; 0.4 lies between 0.3 and
// 0.6, yet gives 0 when there is one template.
TEST(ItemBounds, AnObstacleDrawBeyondTheLastBoundTakesTheLastTemplate) {
  struct Case {
    float r, forceUp, hitUp;
    size_t count, want;
  };
  const Case cases[] = {{0.49f, 0.5f, 1, 2, 0},   {0.5f, 0.5f, 1, 2, 1},    {1, 0.5f, 1, 2, 1},
                        {0.8f, 0.3f, 0.6f, 2, 1}, {0.8f, 0.3f, 0.6f, 3, 2}, {0.4f, 0.3f, 0.6f, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Combat_ItemController::ObstacleIndexOf(c.r, c.forceUp, c.hitUp, c.count), c.want)
        << c.r << " of " << c.count;
}

class Items : public WorldObjectsTest {
 protected:
  void SetUp() override {
    OpenArena(1);
    ParkFighters();
  }
  // Breaks `item` by a strike of fighter 0 (its hit points brought to 1 first).
  void Break(Combat_Item* item) {
    item->currentHP = 1;
    item->HurtByPlayer(Fighter(0), false, -1);
    // An ASSERT in a helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(item->IsDead());
  }
  // Leaves the fighter `lose` points below its full life.
  void Wound(int i, int lose) { P(i).currentHP = P(i).roleProperty.Life - lose; }
};

TEST_F(Items, MadeWithTheirHitPointsAttackValueAndEffects) {
  // Settings: ItemHPPercent [1, 3] of Attack 500; base attack 500 times AddHP 0.5, little 0.5,
  // big 1, obstacle 1.5.
  Combat_Item* building = SpawnItem("Prefabs/Test/Building", {20, 0, 20});
  EXPECT_GE(building->currentHP, 500);
  EXPECT_LE(building->currentHP, 1500);
  EXPECT_EQ(building->AttackValue, 250) << "its template's effect, AddHP";
  ASSERT_TRUE(building->damageComponent);
  EXPECT_TRUE(building->damageComponent->IS_OPEN_HURT_EFFECT && building->damageComponent->IS_OPEN_SHAKE &&
              building->damageComponent->IS_OPEN_BROKE);
  // A second Init replaces the effect and works out the value again: 500 x 1 instead of 500 x 0.5.
  building->Init(Combat_ItemBrokeEffectType::BigBoom);
  EXPECT_EQ(building->AttackValue, 500);
  app_->Step();
  std::vector<std::string> effects;
  // Searching with rfind at position 0 is a starts-with test. The comparison below also fixes the
  // order of the children.
  for (engine::Transform* c : building->transform()->children())
    if (c->gameObject()->name().rfind("Effect_", 0) == 0) effects.push_back(c->gameObject()->name());
  EXPECT_EQ(effects, (std::vector<std::string>{"Effect_Hurt", "Effect_BigBoom"})) << "only what it can show";

  Combat_Item* glass = SpawnItem("Prefabs/Test/Glass", {24, 0, 20});
  EXPECT_EQ(glass->currentHP, 1);
  Combat_Item* tree = SpawnItem("Prefabs/Test/Tree", {28, 0, 20});
  tree->Init(Combat_ItemBrokeEffectType::BigBoom);
  EXPECT_EQ(tree->desType, Combat_ItemBrokeEffectType::AddHP) << "only exploding items take an effect";
  EXPECT_EQ(tree->AttackValue, 100) << "the template's";

  Combat_Item* hit = SpawnItem("Prefabs/Test/ObsHitUp", {20, 0, 28});
  Combat_Item* push = SpawnItem("Prefabs/Test/ObsForceUp", {24, 0, 28});
  // The settings decide the value of the striking obstacle, 500 x 1.5 = 750, but not that of the
  // pushing one.
  EXPECT_EQ(hit->AttackValue, 750);
  EXPECT_EQ(push->AttackValue, 77) << "a pushing obstacle keeps its template's value";
  EXPECT_EQ(hit->currentHP, 100) << "obstacles keep their template's hit points";
  EXPECT_FALSE(hit->damageComponent->IS_OPEN_HURT_EFFECT || hit->damageComponent->IS_OPEN_SHAKE ||
               hit->damageComponent->IS_OPEN_BROKE);
  hit->HurtByPlayer(Fighter(0), true, -1);
  EXPECT_EQ(hit->currentHP, 100) << "obstacles take no hits";
}

TEST_F(Items, AHitCostsHitPointsAndShowsTheNumber) {
  // The handler below writes to locals of this test, so it must not stay in the shared entry once
  // the test ends.
  struct Restore {
    game::MatchScreen saved = game::MatchScreen::Current();
    ~Restore() { game::MatchScreen::Current() = saved; }
  } restore;
  std::vector<std::string> texts;
  engine::Vector3 at;
  game::MatchScreen::Current().flyText = [&](const std::string& text, engine::Vector3 p) {
    texts.push_back(text);
    at = p;
  };
  Combat_Item* tree = SpawnItem("Prefabs/Test/Tree", {20, 0, 20});
  // Enough to survive the strike, so the item is hurt and not broken.
  tree->currentHP = 10000;
  // Asked of the game rather than written out, so the test does not depend on the exact attack
  // value of fighter 0.
  const int value = gc()->GetNormalAttackValue(0);
  tree->HurtByPlayer(Fighter(0), false, -1);
  EXPECT_EQ(tree->currentHP, 10000 - value);
  EXPECT_EQ(texts, (std::vector<std::string>{"-" + std::to_string(value)}));
  EXPECT_EQ(at, engine::Vector3(20, 0.5f, 20));
  EXPECT_TRUE(EffectOn(tree->gameObject(), "Effect_Hurt"));
  app_->StepFrames(3);
  EXPECT_NE(tree->transform()->eulerAngles().z, 0) << "it swings";
}

TEST_F(Items, ABigExplosionBreaksASmallBombBesideItWhichExplodesInTheSameFrame) {
  // Along x the two bombs and the NPC stand 4 apart, at 20, 24 and 28. The NPC is 8 from the big
  // blast and 4 from the small one, so a touch on it proves that the chain went on. The sturdy
  // building is 4 from the big blast and about 5.7 from the small one.
  Combat_Item* big = SpawnItem("Prefabs/Test/Building", {20, 0, 20});
  big->Init(Combat_ItemBrokeEffectType::BigBoom);
  Combat_Item* little = SpawnItem("Prefabs/Test/Building", {24, 0, 20});
  little->Init(Combat_ItemBrokeEffectType::LittleBoom);
  little->currentHP = 500;  // the big blast's value reaches it
  Combat_Item* sturdy = SpawnItem("Prefabs/Test/Building", {20, 0, 24});
  sturdy->Init(Combat_ItemBrokeEffectType::LittleBoom);
  sturdy->currentHP = 501;  // and not this one
  // In reach of the small blast only.
  TestNPC* beyond = AddNPC({28, 0, 20}, 1);
  // No step is taken between this strike and the checks, so the whole chain has to run inside the
  // one call.
  Break(big);
  EXPECT_TRUE(little->IsDead());
  // 501 - 500 leaves 1, which also shows that the small blast did not hurt it.
  EXPECT_EQ(sturdy->currentHP, 1);
  EXPECT_EQ(beyond->got.triByItem, 1);
  EXPECT_EQ(beyond->got.lastFrom, little);
  EXPECT_TRUE(EffectOn(big->gameObject(), "Effect_BigBoom"));
  EXPECT_TRUE(EffectOn(little->gameObject(), "Effect_LittleBoom"));

  // Broken items take nothing more and are offered no more; obstacles never are.
  Combat_Item* obstacle = SpawnItem("Prefabs/Test/ObsHitUp", {30, 0, 30});
  // Whatever the fatal strike left, the later hit and touch must not change it.
  const float left = big->currentHP;
  big->HurtByPlayer(Fighter(0), true, -1);
  big->TriByItem(obstacle);
  EXPECT_EQ(big->currentHP, left);
  // Two buildings are broken and one item is an obstacle, which leaves the sturdy building alone
  // in the list.
  const std::vector<game::Combat_BaseOBJ*> alive = items_->GetAliveItem();
  EXPECT_EQ(alive, (std::vector<game::Combat_BaseOBJ*>{sturdy}));
}

TEST_F(Items, ABrokenItemLeavesTheListOnceItsPiecesHaveFallen) {
  Combat_Item* tree = SpawnItem("Prefabs/Test/Tree", {20, 0, 20});
  Break(tree);
  EXPECT_TRUE(EffectOn(tree->gameObject(), "Effect_NormalBroke"));
  // 30 steps of 0.02 s are 0.6 s, just past the 0.5 s of the effect but before the pieces are
  // down.
  app_->StepFrames(30);
  ASSERT_EQ(items_->Items.size(), 1u) << "still there while its pieces fly";
  EXPECT_FALSE(EffectOn(tree->gameObject(), "Effect_NormalBroke")) << "a plain break shows 0.5 s";
  // The item is destroyed in the end, so the wait watches a reference and not the pointer. Both
  // the object and its entry in the list must be gone.
  const engine::ObjectRef<Combat_Item> ref(tree);
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 600));
  EXPECT_TRUE(items_->Items.empty());
}

TEST_F(Items, AHealthPickupHealsEveryFighterInReach) {
  Combat_Item* pickup = SpawnItem("Prefabs/Test/Building", {20, 0, 20});
  pickup->Init(Combat_ItemBrokeEffectType::AddHP);
  // Fighters 1 and 2 are 2 and 3.5 away, inside the reach.
  Place(Fighter(1), {22, 0, 20});
  Place(Fighter(2), {20, 0, 16.5f});
  Place(Fighter(3), {26, 0, 20});  // 6 away: out of its reach of 5
  for (int i = 1; i <= 3; ++i) Wound(i, 1000);
  Break(pickup);
  // The pickup is worth 500 x 0.5 = 250, so a wound of 1000 shrinks to 750. Starting well below
  // full life leaves room for the whole heal.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(P(i).currentHP, P(i).roleProperty.Life - 750) << "fighter " << i;
  EXPECT_EQ(P(3).currentHP, P(3).roleProperty.Life - 1000);
  EXPECT_TRUE(EffectOn(Fighter(1)->gameObject(), "Effect_AddHP"));
  EXPECT_TRUE(EffectOn(pickup->gameObject(), "Effect_HPBroke"));
}

TEST_F(Items, GlassBreaksOnTheFirstFighterInItsRadiusOnlyWhileTheRoundIsPlayed) {
  Combat_Item* glass = SpawnItem("Prefabs/Test/Glass", {20, 0, 20});
  Place(Fighter(1), {21, 0, 20});
  game::IOManagerData::RoundData->GameState = IOGameState::StartCount;
  // 100 steps are 2 s, time for several looks at 0.3 s apart, so it is the state of the round that
  // keeps the glass whole.
  app_->StepFrames(100);
  EXPECT_FALSE(glass->IsDead()) << "during the countdown it stays whole";
  game::IOManagerData::RoundData->GameState = IOGameState::Gaming;
  app_->Step();
  EXPECT_TRUE(glass->IsDead()) << "on the first frame of play";

  Combat_Item* pane = SpawnItem("Prefabs/Test/Glass", {30, 0, 20});
  Place(Fighter(2), {32.5f, 0, 20});  // its radius is 2
  app_->StepFrames(30);
  EXPECT_FALSE(pane->IsDead());
  // The fighter moves from 2.5 away, outside the radius, to 1.5, inside it.
  Place(Fighter(2), {31.5f, 0, 20});
  // 16 steps are 0.32 s, one step more than the time between two looks, so a look is bound to fall
  // among them.
  app_->StepFrames(16);  // it looks every 0.3 s
  EXPECT_TRUE(pane->IsDead());
}

TEST_F(Items, AStrikingObstacleHurtsWhatIsInItsRadiusAtItsStrike) {
  Combat_Item* obstacle = SpawnItem("Prefabs/Test/ObsHitUp", {20, 0, 20});
  // The fighters are 2 and 4 from the obstacle. The crate is 2 away as well, with enough hit
  // points to outlast a strike of 750.
  Place(Fighter(1), {22, 0, 20});
  Place(Fighter(2), {24, 0, 20});  // its radius is 3
  Combat_Item* crate = SpawnItem("Prefabs/Test/Tree", {20, 0, 22});
  crate->currentHP = 10000;
  const int life1 = P(1).currentHP, life2 = P(2).currentHP;
  // The strike has to fall between steps 20 and 40, which is 0.4 s to 0.8 s after the start;
  // damage on mere contact would fail the first check.
  app_->StepFrames(20);
  EXPECT_EQ(P(1).currentHP, life1) << "not before the swing strikes";
  app_->StepFrames(20);
  EXPECT_EQ(P(1).currentHP, life1 - 750);
  EXPECT_EQ(P(2).currentHP, life2);
  // The strike hurts items as well as fighters, and by the same 750.
  EXPECT_EQ(crate->currentHP, 10000 - 750);
  // Set to zero directly, because obstacles take no hits and so cannot be brought down by a
  // fighter's strike.
  obstacle->currentHP = 0;
  app_->StepFrames(50);
  EXPECT_EQ(P(1).currentHP, life1 - 750) << "a dead obstacle strikes nothing";
}

}  // namespace
