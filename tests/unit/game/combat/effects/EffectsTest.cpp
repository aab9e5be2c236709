#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/combat/effects/DestroySelfByTime.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/effects/UVscroll.h"
#include "tests/support/TestApp.h"

using game::Effect_Controller;
using game::SelfEffectData;

namespace {

// An owner at the origin with an inactive effect child 1 ahead of it, on 0.02 s frames.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() : app_({}, 1, 0.02) {
    controller_ = engine::GameObject::Create("Effect_Controller")->AddComponent<Effect_Controller>();
    owner_ = engine::GameObject::Create("Owner");
    effect_ = engine::GameObject::Create("Slash");
    effect_->transform()->SetParent(owner_->transform(), false);
    effect_->transform()->SetLocalPosition({0, 1, 1});
    effect_->transform()->SetLocalEulerAngles({0, 45, 0});
    effect_->SetActive(false);
    data_ = Effect_Controller::CreateSelfEffectData(owner_->transform(), "Slash");
  }
  testing_support::TestApp app_;
  Effect_Controller* controller_ = nullptr;
  engine::GameObject* owner_ = nullptr;
  engine::GameObject* effect_ = nullptr;
  SelfEffectData data_;
};

TEST_F(EffectsTest, TheRecordHoldsTheChildAndItsLocalPose) {
  EXPECT_EQ(Effect_Controller::Instance(), controller_);
  EXPECT_EQ(data_.effectObj.get(), effect_);
  EXPECT_EQ(data_.originPos, engine::Vector3(0, 1, 1));
  EXPECT_NEAR(data_.originAng.y, 45, 1e-3);
  EXPECT_EQ(Effect_Controller::CreateSelfEffectData(owner_->transform(), "Nothing").effectObj.get(), nullptr);
}

TEST_F(EffectsTest, AnEffectLeftBehindStaysWhereItWasShownThenReturnsInactive) {
  controller_->ShowHideEffect(data_, 0.11f, false);
  EXPECT_TRUE(effect_->activeSelf());
  owner_->transform()->SetPosition({5, 0, 0});
  owner_->transform()->SetEulerAngles({0, 90, 0});
  app_->StepFrames(3);
  EXPECT_TRUE(effect_->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(effect_->transform()->position(), {0, 1, 1}), 1e-4f) << "left behind";
  app_->StepFrames(3);
  EXPECT_FALSE(effect_->activeSelf());
  EXPECT_EQ(effect_->transform()->localPosition(), engine::Vector3(0, 1, 1));
  EXPECT_NEAR(effect_->transform()->localEulerAngles().y, 45, 1e-3);
  EXPECT_EQ(controller_->HidingEffectDatas.size(), 1u) << "an expired showing stays listed";
}

TEST_F(EffectsTest, AFollowingEffectMovesWithItsOwner) {
  controller_->ShowHideEffect(data_, 0.1f, true);
  owner_->transform()->SetPosition({5, 0, 0});
  app_->Step();
  EXPECT_LT(engine::Vector3::Distance(effect_->transform()->position(), {5, 1, 1}), 1e-4f);
}

// Still showing where it was left behind, a slash shown again appears at its place under its
// owner now, not where it was left.
TEST_F(EffectsTest, ShowingAgainRestartsItAtTheNewPlaceAndHidesItOnce) {
  controller_->ShowHideEffect(data_, 0.11f, false);
  app_->StepFrames(2);
  owner_->transform()->SetPosition({5, 0, 0});
  app_->Step();  // 0.06 s, held back where it was shown
  ASSERT_LT(engine::Vector3::Distance(effect_->transform()->position(), {0, 1, 1}), 1e-4f);
  controller_->ShowHideEffect(data_, 0.11f, false);
  EXPECT_LT(engine::Vector3::Distance(effect_->transform()->position(), {5, 1, 1}), 1e-4f);
  app_->StepFrames(3);  // the first showing's time has passed
  EXPECT_TRUE(effect_->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(effect_->transform()->position(), {5, 1, 1}), 1e-4f);
  app_->StepFrames(3);
  EXPECT_FALSE(effect_->activeSelf());
  EXPECT_EQ(controller_->HidingEffectDatas.size(), 1u) << "one entry per effect object";
}

TEST_F(EffectsTest, AnEffectOnceLeftBehindStaysBehindWhenShownToFollow) {
  controller_->ShowHideEffect(data_, 0.11f, false);
  app_->StepFrames(8);
  controller_->ShowHideEffect(data_, 0.11f, true);
  owner_->transform()->SetPosition({5, 0, 0});
  app_->Step();
  EXPECT_LT(engine::Vector3::Distance(effect_->transform()->position(), {0, 1, 1}), 1e-4f);
}

// 0.04 less two frames of 0.02 is exactly 0 in single precision: spent, so hidden.
TEST_F(EffectsTest, ATimerLandingExactlyOnZeroHides) {
  controller_->ShowHideEffect(data_, 0.04f, true);
  app_->StepFrames(2);
  EXPECT_EQ(controller_->HidingEffectDatas.front().hideTimer, 0.0f);
  EXPECT_FALSE(effect_->activeSelf());
}

TEST_F(EffectsTest, AShowingWithoutADurationIsNeverHidden) {
  controller_->ShowHideEffect(data_, 0, true);
  app_->StepFrames(50);
  EXPECT_TRUE(effect_->activeSelf());
}

TEST_F(EffectsTest, AnEffectWhoseOwnerGoesIsDroppedTheNextFrame) {
  controller_->ShowHideEffect(data_, 1, true);
  engine::Object::Destroy(owner_);
  app_->Step();  // the owner goes at the end of this frame
  app_->Step();
  EXPECT_TRUE(controller_->HidingEffectDatas.empty());
}

TEST_F(EffectsTest, AOneOffEffectDestroysItselfOnTime) {
  auto tpl = std::make_shared<engine::Template>(engine::Json{{"name", "Boom"}});
  engine::GameObject* boom = Effect_Controller::CreateEffect(*tpl, {1, 2, 3}, {0, 90, 0}, 0.1f);
  EXPECT_EQ(boom->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_NEAR(boom->transform()->eulerAngles().y, 90, 1e-3);
  engine::ObjectRef<engine::GameObject> ref(boom);
  app_->StepFrames(5);
  EXPECT_TRUE(ref) << "0.1 s is counted down to below zero first";
  app_->StepFrames(2);
  EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, UVscrollMovesTheTextureWithGameTime) {
  auto* rend = owner_->AddComponent<engine::MeshRenderer>();
  auto* scroll = owner_->AddComponent<game::UVscroll>();
  scroll->scrollSpeedX = 0.5f;
  scroll->scrollSpeedY = -2;
  app_->StepFrames(10);
  const float t = engine::Time::time();
  EXPECT_NEAR(rend->textureOffset.x, t * 0.5f, 1e-5);
  EXPECT_NEAR(rend->textureOffset.y, t * -2, 1e-5);
  EXPECT_GT(t, 0.1f);
}

}  // namespace
