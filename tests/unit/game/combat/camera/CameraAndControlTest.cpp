// The follow camera, the human's controls and the camera stick and jump button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/FrameClock.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/VirtualInput.h"
#include "game/combat/camera/Combat_CameraFollow.h"
#include "game/combat/control/Combat_ActionPlayer.h"
#include "game/combat/control/Combat_UI_Joy.h"
#include "game/combat/control/Combat_UI_Jump.h"
#include "game/combat/control/Joy2.h"
#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"
#include "game/match/IOActionFunc.h"
#include "tests/support/CombatTest.h"
#include "tests/support/UiTestKit.h"

using game::Combat_CameraFollow;
using testing_support::CombatTest;

namespace {

class CameraTest : public CombatTest {
 protected:
  void Open() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>()->isMain = true;
    follow_ = cam->AddComponent<Combat_CameraFollow>();
    OpenArena(1);
    for (int i = 1; i < 6; ++i) Place(Fighter(i), {30.0f + 6 * i, 0, 30});
  }
  Combat_CameraFollow* follow_ = nullptr;
};

TEST_F(CameraTest, TheCameraStandsBehindAndAboveAtTheSettingsPitch) {
  Open();
  EXPECT_EQ(follow_->Seting_RotateXSpeed, 160) << "copied from the settings";
  EXPECT_EQ(follow_->Seting_RotateYSpeed, 200) << "kept";
  follow_->rotateValue.x = 0;
  Place(Fighter(0), {2, 0, 3});
  app_->Step();
  const engine::Vector3 target = Fighter(0)->transform()->position();
  const engine::Vector3 cam = follow_->transform()->position();
  EXPECT_NEAR(cam.x, target.x, 1e-3);
  EXPECT_NEAR(target.z - cam.z, 6.5f * std::cos(30 * engine::Mathf::Deg2Rad), 1e-3);  // 5.63 behind
  EXPECT_NEAR(cam.y - (target.y + 2), 3.25f, 1e-3);                                   // above the look point
  EXPECT_NEAR(follow_->transform()->eulerAngles().x, 30, 1e-3);
}

// The turn is by the second: at full tilt 160 x 1.2 = 192 degrees a second, whether the screen
// draws 30, 60 or 120 frames a second (3.2 degrees a frame at 60).
TEST_F(CameraTest, AFullTiltTurnsTheSameDegreesASecondAtAnyFrameRate) {
  Open();
  for (int fps : {30, 60, 120}) {
    SCOPED_TRACE(fps);
    app_->SetClock(std::make_unique<engine::VirtualClock>(1.0 / fps));
    app_->Step();
    const float yaw = follow_->rotateValue.x;
    follow_->SetCameraRotateValue({1, 0.7f});
    EXPECT_NEAR(follow_->rotateValue.x - yaw, 192.0f / static_cast<float>(fps), 1e-3);
    EXPECT_EQ(follow_->rotateValue.y, 0);
    for (int f = 1; f < fps / 2; ++f) {
      app_->Step();
      follow_->SetCameraRotateValue({-0.5f, 0});
    }
    EXPECT_NEAR(follow_->rotateValue.x - yaw, 192.0f / static_cast<float>(fps) - 48 * (fps / 2 - 1) / (fps / 2.0f),
                1e-2)
        << "half a tilt the other way for the rest of half a second";
  }
}

TEST_F(CameraTest, TheStickIsReadRelativeToTheCamerasYaw) {
  Open();
  follow_->rotateValue.x = 90;
  app_->StepFrames(2);
  auto* human = Fighter(0)->GetComponent<game::Combat_ActionPlayer>();
  human->OnPlayerJoyMove({0.2f, 0});  // a slight push up
  EXPECT_NEAR(Fighter(0)->movementComponet->direction.x, 1, 1e-4) << "up walks along +x";
  EXPECT_NEAR(Fighter(0)->movementComponet->direction.z, 0, 1e-4);
  const float x0 = Fighter(0)->transform()->position().x;
  for (int i = 0; i < 10; ++i) {
    game::IOActionFunc::InvokeJoyMove({0.2f, 0});
    app_->Step();
  }
  EXPECT_NEAR(Fighter(0)->transform()->position().x - x0, 8 * 0.02f * 9, 0.2f) << "a slight tilt walks at full speed";
  game::IOActionFunc::InvokeJoyMove({0, 0});
  EXPECT_EQ(Fighter(0)->movementComponet->direction, engine::Vector3(0, 0, 0)) << "a released stick stops";
}

TEST_F(CameraTest, TheCameraFollowsARevivedHumanFromItsFirstFrame) {
  Open();
  game::IOActionFunc::InvokePlayerRelive(0);
  app_->Step();
  const engine::Vector3 target = Fighter(0)->transform()->position();
  EXPECT_NEAR(engine::Vector3::Distance(follow_->transform()->position(), target + engine::Vector3(0, 2, 0)), 6.5f,
              1e-3);
}

TEST_F(CombatTest, ARecreatedHumanListensOnceToTheMatchEvents) {
  OpenArena(1);
  app_->Step();
  EXPECT_EQ(game::IOActionFunc::ActionJoyMove.Count(), 1u);
  game::IOActionFunc::InvokePlayerRelive(0);
  app_->StepFrames(2);
  EXPECT_EQ(game::IOActionFunc::ActionJoyMove.Count(), 1u);
  EXPECT_EQ(game::IOActionFunc::ActionAttackClick.Count(), 1u);
  EXPECT_EQ(game::IOActionFunc::ActionSkillClick.Count(), 1u);
  game::IOActionFunc::InvokeAttackClick();
  app_->Step();
  EXPECT_EQ(Fighter(0)->state, game::CombatRoleState::Attack);
}

TEST_F(CombatTest, TheSecondSkillButtonUsesTheSecondSlot) {
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  P(0).skillIndex = {1, 6};
  P(0).skillCDTimer = {0, 0};
  gc();
  BuildArena();
  app_->StepFrames(2);
  game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
  game::IOActionFunc::InvokeSkillClick(1);
  app_->Step();
  EXPECT_EQ(Fighter(0)->animator()->GetCurrentAnimatorStateInfo(0).name(), "Skill6");
  EXPECT_GT(P(0).skillCDTimer[1], 0);
  EXPECT_EQ(P(0).skillCDTimer[0], 0);
}

TEST_F(CombatTest, TheJumpButtonWorksOnlyWhileTheHumanPlays) {
  OpenArena(1, 6, false);
  engine::GameObject* btn = engine::GameObject::Create("btnJump");
  auto* button = btn->AddComponent<engine::Button>();
  btn->AddComponent<game::Combat_UI_Jump>();
  for (int i = 1; i < 6; ++i) Place(Fighter(i), {30.0f + 6 * i, 0, 30});
  game::Combat_ActionRole* human = Fighter(0);
  auto jumped = [&] { return human->movementComponet->jumpwaitTimer > 0; };
  human->movementComponet->isGround = true;
  button->Click();
  EXPECT_FALSE(jumped()) << "before the round";
  game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
  P(0).isReliving = true;
  P(0).reliveTimer = 100;
  button->Click();
  EXPECT_FALSE(jumped()) << "while reviving";
  P(0).isReliving = false;
  button->Click();
  EXPECT_TRUE(jumped());
  // At a desktop the jump key presses the button, once the fighter is back on the ground.
  app_->Step();  // the jump takes off
  Place(human, {0, 0, 0});
  human->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  human->movementComponet->jumpwaitTimer = 0;
  ASSERT_TRUE(StepUntil([&] { return human->state == game::CombatRoleState::Idle; }, 60));
  app_->GetOrAddService<engine::InputService>().OnKey(engine::Key::Space, true);
  app_->Step();
  EXPECT_TRUE(jumped());
}

// A 200 x 200 stick on a canvas, driven by scripted touches.
engine::Joystick* MakeStick(const char* name) {
  engine::GameObject* canvas = ui_test::MakeCanvas("Sticks");
  engine::RectTransform* rt = ui_test::MakeWidget(canvas, name, {150, 150}, {200, 200}, {0, 0}, {0, 0});
  rt->gameObject()->AddComponent<engine::Image>();
  // The stick writes no axes of its own: a stick whose names are cleared before it is enabled.
  rt->gameObject()->SetActive(false);
  auto* joy = rt->gameObject()->AddComponent<engine::FixedJoystick>();
  joy->horizontalAxisName = "";
  joy->verticalAxisName = "";
  rt->gameObject()->SetActive(true);
  return joy;
}

TEST_F(CameraTest, TheCameraStickTurnsTheCameraWhileTheHumanPlays) {
  Open();
  engine::Joystick* joy = MakeStick("JoyCamera");
  auto* cameraJoy = joy->gameObject()->AddComponent<game::Combat_UI_Joy>();
  cameraJoy->cameraFollow.Reset(follow_);
  engine::ScriptedInputSource input{app_.app()};
  ASSERT_TRUE(input.PressStick("Sticks/JoyCamera", {0, 0}));
  ASSERT_TRUE(input.DragStick("Sticks/JoyCamera", {1, 0}));
  app_->Step();
  const float yaw = follow_->rotateValue.x;
  const float perFrame = 160 * 1.2f * 0.02f;  // the test's frames last 0.02 s
  app_->Step();
  EXPECT_NEAR(follow_->rotateValue.x - yaw, perFrame, 1e-3) << "full tilt right";
  P(0).isReliving = true;
  P(0).reliveTimer = 100;
  app_->Step();
  EXPECT_NEAR(follow_->rotateValue.x - yaw, perFrame, 1e-3) << "not while the human revives";
  P(0).isReliving = false;
  input.ReleaseStick();
  app_->Step();
  const float rest = follow_->rotateValue.x;
  auto& keys = app_->GetOrAddService<engine::InputService>();
  keys.OnKey(engine::Key::Q, true);
  app_->Step();
  EXPECT_NEAR(follow_->rotateValue.x - rest, -perFrame, 1e-3) << "the camera key turns it while the stick rests";
}

TEST_F(CombatTest, Joy2RaisesSmallTiltsUnderTheUsualNames) {
  engine::Joystick* joy = MakeStick("Joy");
  engine::CrossPlatformInputManager::RegisterVirtualAxis("Horizontal");
  auto* bridge = joy->gameObject()->AddComponent<game::Joy2>();
  bridge->joy.Reset(joy);
  EXPECT_TRUE(engine::CrossPlatformInputManager::AxisExists("Vertical"));
  engine::ScriptedInputSource input{app_.app()};
  ASSERT_TRUE(input.PressStick("Sticks/Joy", {0, 0}));
  ASSERT_TRUE(input.DragStick("Sticks/Joy", {0.2f, -0.6f}));
  app_->StepFrames(2);
  EXPECT_NEAR(engine::CrossPlatformInputManager::GetAxis("Horizontal"), 0.45f, 1e-4);
  EXPECT_NEAR(engine::CrossPlatformInputManager::GetAxis("Vertical"), -0.6f, 1e-3);
}

}  // namespace
