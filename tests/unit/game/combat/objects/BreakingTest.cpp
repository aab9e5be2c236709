#include <gtest/gtest.h>

#include "game/combat/objects/Combat_BrokeComponent.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "tests/support/TestApp.h"

using game::Combat_BrokeComponent;

namespace {

// Counts the "BrokeOver" messages its object receives.
class BrokeListener : public engine::Component {
 public:
  int over = 0;
  void Awake() override {
    RegisterHandler("BrokeOver", [this](const engine::EventArgs&) { ++over; });
  }
};

class Breaking : public ::testing::Test {
 protected:
  Breaking() : app_({}, 1, 0.02) {}
  engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 at, bool active) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    go->SetActive(active);
    return go;
  }
  testing_support::TestApp app_;
};

TEST_F(Breaking, PiecesFlyOutwardsTumblingAndTheFirstFarBelowEndsIt) {
  engine::GameObject* tree = engine::GameObject::Create("Tree");
  engine::GameObject* left = Child(tree, "PieceL", {-1, 0, 0}, false);
  engine::GameObject* above = Child(tree, "PieceTop", {0, 2, 0}, false);
  Child(tree, "Effect_Hurt", {0, 0, 0}, false);
  engine::GameObject* whole = Child(tree, "Whole", {0, 0, 0}, true);
  Child(tree, "Effect_Boom", {0, 0, 0}, false);
  auto* listener = tree->AddComponent<BrokeListener>();
  auto* broke = tree->AddComponent<Combat_BrokeComponent>();
  ASSERT_EQ(broke->OriginObj.get(), whole) << "the last child without \"Effect\" is the whole model";
  ASSERT_EQ(broke->BrokeObjs.size(), 2u);
  const auto& l = broke->BrokePropertys[0];
  EXPECT_EQ(l.dire, engine::Vector3(-1, 0, 0));
  EXPECT_GE(l.upforce, Combat_BrokeComponent::BoomUPMin);
  EXPECT_LE(l.upforce, Combat_BrokeComponent::BoomUPMax);
  EXPECT_GE(l.forwardfoce, Combat_BrokeComponent::BoomHVMin);
  EXPECT_LE(l.horizontalforre, Combat_BrokeComponent::BoomVVMax);
  EXPECT_EQ(broke->BrokePropertys[1].dire, engine::Vector3(0, 0, 0)) << "straight above the centre";

  app_->StepFrames(5);
  EXPECT_EQ(left->transform()->localPosition(), engine::Vector3(-1, 0, 0)) << "still until it breaks";
  broke->Broke();
  EXPECT_FALSE(whole->activeSelf());
  EXPECT_TRUE(left->activeSelf() && above->activeSelf());
  const float up = l.upforce;
  app_->Step();
  EXPECT_NEAR(left->transform()->localPosition().y, (up - Combat_BrokeComponent::Gravity) * 10, 1e-4);
  EXPECT_LT(left->transform()->localPosition().x, -1);
  EXPECT_NE(left->transform()->localEulerAngles(), engine::Vector3(0, 0, 0)) << "it tumbles as it flies";
  int steps = 1;
  while (listener->over == 0 && steps < 2000) {
    app_->Step();
    ++steps;
    EXPECT_EQ(above->transform()->localPosition().x, 0);
  }
  EXPECT_EQ(listener->over, 1);
  EXPECT_FALSE(broke->isBroke);
  app_->StepFrames(20);
  EXPECT_EQ(listener->over, 1) << "once";
}

// With nothing to throw, breaking is over on the next step, once, so the owner still removes
// the object.
TEST_F(Breaking, AnObjectWithNoPiecesToThrowFinishesOnTheNextStep) {
  struct Case {
    const char* what;
    std::vector<const char*> children;
  } cases[] = {{"only its whole model", {"Whole"}}, {"only effects", {"Effect_Hurt"}}, {"no children", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    for (const char* name : c.children) Child(crate, name, {0, 0, 0}, true);
    auto* listener = crate->AddComponent<BrokeListener>();
    auto* broke = crate->AddComponent<Combat_BrokeComponent>();
    EXPECT_TRUE(broke->BrokeObjs.empty());
    broke->Broke();
    if (broke->OriginObj) {
      EXPECT_FALSE(broke->OriginObj->activeSelf());
    }
    EXPECT_EQ(listener->over, 0) << "not while it breaks";
    app_->Step();
    EXPECT_EQ(listener->over, 1);
    EXPECT_FALSE(broke->isBroke);
    app_->StepFrames(20);
    EXPECT_EQ(listener->over, 1) << "once";
  }
}

}  // namespace
