/*
 * Checks how an on-screen stick turns a dragging finger into a direction and publishes it as the
 * virtual axes Horizontal and Vertical. The fixture builds a stick with a handle, and scripted
 * presses and drags are queued until Step() plays them. Results are read from three places that
 * must agree: the stick itself, the axis service behind CrossPlatformInputManager, and the
 * handle's position. Later tests cover letting go, several fingers, and who owns an axis when the
 * stick is switched off; the last one exercises the axis service without a stick.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/VirtualInput.h"
#include "tests/support/TestApp.h"
#include "tests/support/UiTestKit.h"

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeWidget;

namespace {

// A 200 x 200 stick in the bottom-left corner with a handle, dead zone 0.2.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    GameObject* canvas = MakeCanvas();
    GameObject* hud = MakeWidget(canvas, "IOGamePanel", {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject();
    RectTransform* rt = MakeWidget(hud, "Joy", {150, 150}, {200, 200}, {0, 0}, {0, 0});
    rt->gameObject()->AddComponent<Image>();
    handle = MakeWidget(rt->gameObject(), "Handle", {0, 0}, {80, 80});
    handle->gameObject()->AddComponent<Image>();
    // Goes on the object that carries the image, and its 200-unit width gives the radius of 100
    // that the handle checks rely on.
    stick = rt->gameObject()->AddComponent<FixedJoystick>();
    stick->deadZone = 0.2f;
    stick->handle = handle;
  }
  // Must precede input, which takes the app in its initialiser, and must exist before the
  // constructor body creates any objects.
  testing_support::TestApp app;
  ScriptedInputSource input{app.app()};
  RectTransform* handle;
  Joystick* stick;
};

// One finger position and the direction it should give. Working in radii keeps the cases
// independent of the stick's size on screen.
struct DeflectionCase {
  const char* name;
  Vector2 finger;    // in stick radii from the centre
  Vector2 expected;  // what the stick reports
};
std::ostream& operator<<(std::ostream& os, const DeflectionCase& c) { return os << c.name; }

// JoystickTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JoystickDeflection : public JoystickTest, public ::testing::WithParamInterface<DeflectionCase> {};

TEST_P(JoystickDeflection, ReportsDeadZoneAndClampedRange) {
  const DeflectionCase& c = GetParam();
  // The press starts at the centre because a finger must land on the stick to take hold of it;
  // several cases then drag far beyond the rim.
  ASSERT_TRUE(input.PressStick("Canvas/IOGamePanel/Joy", {0, 0}));
  ASSERT_TRUE(input.DragStick("Canvas/IOGamePanel/Joy", c.finger));
  app->Step();
  EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
  // Reads the axes game code would poll, showing that the stick publishes the same values it
  // reports.
  EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), c.expected.x, 1e-4f);
  EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), c.expected.y, 1e-4f);
  // The handle shows the deflection, one stick radius (100 units) at full tilt.
  EXPECT_NEAR(handle->anchoredPosition().x, c.expected.x * 100, 1e-2f);
  EXPECT_NEAR(handle->anchoredPosition().y, c.expected.y * 100, 1e-2f);
}

// Deflection is judged by length. {0.1, 0.1} is about 0.14 long, under the 0.2 dead zone, so it
// gives zero; 0.25 is past it and comes through unscaled. {1.2, 1.6} has length 2, so it is
// divided by 2 to {0.6, 0.8}, keeping its direction, and the handle sits at (60, 80).
INSTANTIATE_TEST_SUITE_P(Cases, JoystickDeflection,
                         ::testing::Values(DeflectionCase{"InsideDeadZone", {0.1f, 0.1f}, {0, 0}},
                                           DeflectionCase{"JustPastDeadZone", {0, -0.25f}, {0, -0.25f}},
                                           DeflectionCase{"HalfRight", {0.5f, 0}, {0.5f, 0}},
                                           DeflectionCase{"FullUp", {0, 1}, {0, 1}},
                                           DeflectionCase{"BeyondTheRimClampsToTheCircle", {1.2f, 1.6f}, {0.6f, 0.8f}},
                                           DeflectionCase{"FarLeft", {-5, 0}, {-1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, ReleaseReturnsToZero) {
  // A press off centre deflects the stick by itself, without a drag.
  input.PressStick("Canvas/IOGamePanel/Joy", {0.7f, 0});
  app->Step();
  EXPECT_NEAR(stick->Horizontal(), 0.7f, 1e-4f);
  EXPECT_TRUE(stick->isPressed());
  input.ReleaseStick();
  app->Step();
  // Compared exactly, not within a tolerance: release resets the direction to zero, and the axis
  // and handle follow.
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_FALSE(stick->isPressed());
  EXPECT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(handle->anchoredPosition(), Vector2::zero());
}

TEST_F(JoystickTest, FingerKeepsTheStickWhenItSlidesOffAndOthersTapElsewhere) {
  Button* attack = ui_test::MakeButton(stick->gameObject()->transform()->parent()->gameObject(), "btnAttack", {400, 0});
  int attacks = 0;
  attack->onClick.AddListener([&] { ++attacks; });
  // Finger 1 holds the stick and slides three radii out, which clamps to 1, while finger 0 taps
  // the button. Neither may take over or cancel the other's touch.
  input.PressStick("Canvas/IOGamePanel/Joy", {0, 0}, 1);
  input.DragStick("Canvas/IOGamePanel/Joy", {3, 0}, 1);
  input.Click("Canvas/IOGamePanel/btnAttack", 0);
  app->Step();
  EXPECT_EQ(stick->Horizontal(), 1.0f);
  EXPECT_EQ(attacks, 1);
}

TEST_F(JoystickTest, LosingFocusLetsGoOfTheStick) {
  input.PressStick("Canvas/IOGamePanel/Joy", {0, -1});
  app->Step();
  // Takes effect at once, so the stick is checked before the next step.
  EventSystem::Current().ReleaseAllPointers();
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_FALSE(EventSystem::Current().IsPointerDown(0));
  // No new press comes first, so this move belongs to no held pointer and must not revive the
  // stick.
  input.DragStick("Canvas/IOGamePanel/Joy", {0, 1});
  app->Step();
  EXPECT_EQ(stick->Direction(), Vector2::zero()) << "a move after the release drives nothing";
}

TEST_F(JoystickTest, PressOutsideTheStickDoesNotMoveIt) {
  // Lands away from the stick, so moving onto it afterwards must not grab it.
  input.Press({900, 500});
  input.MoveTo(stick->ScreenCenter() + Vector2(50, 0));
  app->Step();
  EXPECT_EQ(stick->Direction(), Vector2::zero());
}

TEST_F(JoystickTest, DisablingLetsGoAndRemovesItsAxes) {
  input.PressStick("Canvas/IOGamePanel/Joy", {1, 0});
  app->Step();
  // Deactivating while the finger is still down resets the direction and removes both axes
  // immediately, with no step in between.
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_FALSE(CrossPlatformInputManager::AxisExists("Horizontal"));
  EXPECT_FALSE(CrossPlatformInputManager::AxisExists("Vertical"));
  stick->gameObject()->SetActive(true);
  EXPECT_TRUE(CrossPlatformInputManager::AxisExists("Horizontal"));
}

TEST_F(JoystickTest, AxesRegisteredByOthersAreWrittenButNotRemoved) {
  // Switching the stick off first frees the name Horizontal, so the test can register it as a
  // different owner.
  stick->gameObject()->SetActive(false);
  auto& axes = app->GetOrAddService<VirtualAxisService>();
  ASSERT_TRUE(axes.RegisterVirtualAxis("Horizontal"));
  // Horizontal is now taken, so the stick registers only Vertical. It still writes to both, but on
  // deactivation removes just the one it added.
  stick->gameObject()->SetActive(true);
  input.PressStick("Canvas/IOGamePanel/Joy", {-0.5f, 0});
  app->Step();
  EXPECT_NEAR(axes.GetAxis("Horizontal"), -0.5f, 1e-4f);
  stick->gameObject()->SetActive(false);
  EXPECT_TRUE(axes.AxisExists("Horizontal"));
  EXPECT_FALSE(axes.AxisExists("Vertical"));
}

// Uses no fixture, so it needs its own app to hold the service. Reads through
// CrossPlatformInputManager show that it reaches the same service object.
TEST(VirtualAxisTest, RegisterSetReadRemove) {
  testing_support::TestApp app;
  LogCapture log;
  VirtualAxisService& axes = app->GetOrAddService<VirtualAxisService>();
  EXPECT_TRUE(axes.RegisterVirtualAxis("CameraTurn"));
  EXPECT_TRUE(axes.AxisExists("CameraTurn"));
  EXPECT_EQ(axes.GetAxis("CameraTurn"), 0.0f);
  EXPECT_TRUE(axes.SetAxis("CameraTurn", -0.75f));
  EXPECT_EQ(CrossPlatformInputManager::GetAxis("CameraTurn"), -0.75f);

  EXPECT_FALSE(axes.RegisterVirtualAxis("CameraTurn"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "already a virtual axis named \"CameraTurn\""));
  EXPECT_EQ(axes.GetAxis("CameraTurn"), -0.75f) << "a refused registration keeps the old value";
  // An empty name is refused like a duplicate.
  EXPECT_FALSE(axes.RegisterVirtualAxis(""));

  EXPECT_TRUE(CrossPlatformInputManager::UnRegisterVirtualAxis("CameraTurn"));
  // The axis is already gone, so removing it again reports failure.
  EXPECT_FALSE(axes.UnRegisterVirtualAxis("CameraTurn"));
  EXPECT_FALSE(axes.AxisExists("CameraTurn"));
  EXPECT_FALSE(axes.SetAxis("CameraTurn", 1.0f));
  // An unknown axis reads as zero. The second read is there to show that the warning is not
  // repeated; the count covers the whole test, as the capture began before the first registration.
  EXPECT_EQ(axes.GetAxis("CameraTurn"), 0.0f);
  EXPECT_EQ(axes.GetAxis("CameraTurn"), 0.0f);
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u) << "an unknown axis is reported once";

  // The value was -0.75 when the axis was removed, so reading zero proves that nothing was kept
  // under the name.
  EXPECT_TRUE(axes.RegisterVirtualAxis("CameraTurn"));
  EXPECT_EQ(axes.GetAxis("CameraTurn"), 0.0f) << "registered again, it starts at zero";
}

}  // namespace
