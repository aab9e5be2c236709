// The items' art with the fight's own code: breakables are drawn whole over the pieces they
// break into, the obstacles' animations strike once a round, breakables break into flying pieces and are gone once they
// have fallen; a building's break shows the effect it deals, as far as it reaches; glass gives at a touch; the
// obstacles throw and strike what stands inside the ring they draw, and nothing outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "tests/unit/game/combat/assets/WorldArtTest.h"

using art_test::ReadAsset;
using engine::Json;
using engine::Vector3;
using game::Combat_Item;
using game::Combat_ItemBrokeEffectType;

namespace {

// Every breakable item is laid out for breaking and carries the effects its kind can show.
TEST(WorldItemLayout, EveryBreakableIsDrawnWholeOverThePiecesItBreaksInto) {
  for (const char* path : art_test::kBreakables) {
    SCOPED_TRACE(path);
    const Json tpl = ReadAsset(path);
    const Json& item = tpl["components"][0];
    ASSERT_EQ(item["type"], "Combat_Item");
    const int type = item["ItemType"];
    ASSERT_TRUE(type == 0 || type == 1) << "a breakable kind";
    art_test::ExpectLaidOutForBreaking(
        tpl, type == 0 ? std::vector<std::string>{"Effect_Hurt", "Effect_HPBroke", "Effect_NormalBroke",
                                                  "Effect_LittleBoom", "Effect_BigBoom"}
                       : std::vector<std::string>{"Effect_Hurt", "Effect_NormalBroke"});
  }
}

// Each obstacle's animation loops and strikes once a round of it, raising the event its rules
// answer; a positive life keeps it from counting as dead.
TEST(WorldItemLayout, EachObstaclesAnimationLoopsAndStrikesOnceARound) {
  for (const char* path : art_test::kObstacles) {
    SCOPED_TRACE(path);
    const Json tpl = ReadAsset(path);
    EXPECT_GT(tpl["components"][0].value("currentHP", 0), 0);
    std::string controller;
    for (const Json& c : tpl["components"])
      if (c["type"] == "Animator") controller = c["controller"];
    ASSERT_FALSE(controller.empty());
    const Json states = ReadAsset(controller)["states"];
    ASSERT_EQ(states.size(), 1u);
    const Json& clip = states[0]["clip"];
    EXPECT_TRUE(clip.value("loop", false));
    int strikes = 0;
    for (const Json& e : clip.value("events", Json::array())) strikes += e["functionName"] == "OnAniObsEvent";
    EXPECT_EQ(strikes, 1);
  }
}

class WorldItems : public art_test::WorldArtTest {
 protected:
  void SetUp() override { OpenWorld(); }
  // Breaks the item with a strike of fighter 0, its hit points brought down to 1 first.
  void Break(Combat_Item* item) {
    item->currentHP = 1;
    item->HurtByPlayer(Fighter(0), false, -1);
    ASSERT_TRUE(item->IsDead());
  }
  static engine::GameObject* Child(engine::GameObject* o, const std::string& path) {
    engine::Transform* t = o->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Whether a ray straight down through (x, z) meets anything above the floor.
  static bool SolidAt(float x, float z) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast({x, 20, z}, Vector3::down(), hit, 40) && hit.point.y > 0.2f;
  }
};

TEST_F(WorldItems, BreakingHidesTheWholeFliesThePiecesAndEndsWithTheItemGone) {
  float x = -12;
  for (const char* path : art_test::kBreakables) {
    SCOPED_TRACE(path);
    Combat_Item* item = SpawnItem(path, {x, 0, 25});
    engine::ObjectRef<engine::GameObject> object(item->gameObject());
    app_->StepFrames(2);
    EXPECT_TRUE(SolidAt(x, 25)) << "the whole model stands in the way";
    std::vector<engine::GameObject*> pieces;
    std::vector<float> restOut;
    for (engine::Transform* c : object->transform()->children()) {
      const std::string& n = c->gameObject()->name();
      if (n.find("Effect") != std::string::npos || n == "Whole") continue;
      pieces.push_back(c->gameObject());
      const Vector3 at = c->localPosition();
      restOut.push_back(std::hypot(at.x, at.z));
    }
    Break(item);
    app_->StepFrames(10);
    EXPECT_FALSE(Child(object.get(), "Whole")->activeSelf());
    EXPECT_FALSE(SolidAt(x, 25)) << "nothing solid stays where it stood";
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(pieces[k]->name());
      EXPECT_TRUE(pieces[k]->activeSelf());
      const Vector3 at = pieces[k]->transform()->localPosition();
      EXPECT_GT(pieces[k]->transform()->position().y, 0.3f) << "still in the air, 0.2 s after the break";
      if (restOut[k] > 0.2f) {
        EXPECT_GT(std::hypot(at.x, at.z), restOut[k] + 0.5f) << "thrown outwards";
      }
    }
    EXPECT_TRUE(StepUntil([&] { return !object; }, 200)) << "gone once its pieces have fallen (4 s at most)";
    x += 5;
  }
  EXPECT_TRUE(items_->GetAliveItem().empty());
}

// The heal's and the blasts' ground rings run out to the item's reach, so a fighter sees how far
// the break he set off goes.
TEST_F(WorldItems, ABuildingShowsTheEffectItsBreakDealsAsFarAsItReaches) {
  const struct {
    Combat_ItemBrokeEffectType type;
    const char* effect;
    const char* ring;
  } cases[] = {{Combat_ItemBrokeEffectType::AddHP, "Effect_HPBroke", "Ring"},
               {Combat_ItemBrokeEffectType::LittleBoom, "Effect_LittleBoom", "Shock"},
               {Combat_ItemBrokeEffectType::BigBoom, "Effect_BigBoom", "Shock"},
               {Combat_ItemBrokeEffectType::None, "Effect_NormalBroke", nullptr}};
  float x = -10;
  for (const auto& c : cases)
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(std::string(art_test::kBreakables[1 + b]) + " " + c.effect);
      Combat_Item* item = SpawnItem(art_test::kBreakables[1 + b], {x, 0, 30});
      item->Init(c.type);
      app_->Step();
      engine::GameObject* effect = Child(item->gameObject(), c.effect);
      ASSERT_NE(effect, nullptr);
      Break(item);
      float widest = 0;
      bool shown = false;
      for (int f = 0; f < 40; ++f) {
        app_->Step();
        shown = shown || effect->activeSelf();
        if (c.ring && effect->activeSelf())
          widest = std::max(widest, Child(effect, c.ring)->transform()->lossyScale().x);
      }
      EXPECT_TRUE(shown);
      if (c.ring) {
        EXPECT_NEAR(widest, 2 * item->ColTriDistance, 0.1f * item->ColTriDistance);
      }
      x += 7;
    }
}

TEST_F(WorldItems, GlassGivesAtTheTouchOfAFighter) {
  Combat_Item* glass = SpawnItem(art_test::kBreakables[5], {0, 0, 30});
  EXPECT_TRUE(glass->isGlass);
  // Where a fighter stands pressed against its side, its radius reaches him.
  Hero({0, 0, 30 - 1.1f - 0.5f});
  EXPECT_TRUE(StepUntil([&] { return glass->IsDead(); }, 20));
}

// A fighter inside the ring on the ground is thrown up (and by the stomper struck); a fighter
// just outside it is left alone.
TEST_F(WorldItems, ObstaclesThrowWhatStandsInsideTheRingTheyDrawAndNothingOutside) {
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(art_test::kObstacles[k]);
    Combat_Item* obstacle = SpawnItem(art_test::kObstacles[k], {0, 0, 20});
    const float reach = obstacle->ColTriDistance;
    const engine::GameObject* warning = Child(obstacle->gameObject(), "Warning");
    ASSERT_NE(warning, nullptr);
    EXPECT_NEAR(warning->transform()->lossyScale().x, 2 * reach, 0.01f);
    auto* hero = Hero({0.8f, 0, 20});
    const int life = Life(0);
    const float peak = Peak(hero->gameObject(), 240);
    Report(std::string(k ? "stomper" : "launcher") + " throw height", peak);
    EXPECT_GT(peak, k ? 0.6f : 3.5f);
    if (k) {
      EXPECT_EQ(Life(0), life - static_cast<int>(obstacle->AttackValue));
    }
    Place(hero, {reach + 0.4f, 0, 20});
    app_->StepFrames(2);
    const int outside = Life(0);
    EXPECT_LT(Peak(hero->gameObject(), 240), 0.1f);
    EXPECT_EQ(Life(0), outside);
    engine::Object::Destroy(obstacle->gameObject());
    app_->StepFrames(2);
  }
}

}  // namespace
