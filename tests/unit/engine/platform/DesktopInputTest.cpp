#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/HostEvents.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualInput.h"
#include "tests/support/CornerWidget.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// A 1280×720 screen with an attack button on the right and a 200-pixel stick on the left,
// played with the mouse and keys the way the window reports them.
class DesktopInput : public testing::Test {
 protected:
  DesktopInput() : input(app->GetOrAddService<InputService>()) {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // Bottom-left corner at (1000, 100), 160 × 100.
    attack = Widget(canvas, "btnAttack", {1000, 100}, {160, 100})->gameObject()->AddComponent<Button>();
    attack->onClick.AddListener([this] { ++clicks; });
    // Centre at (200, 200), radius 100.
    stick = Widget(canvas, "Joy", {100, 100}, {200, 200})->gameObject()->AddComponent<Joystick>();
  }

  static RectTransform* Widget(GameObject* canvas, const char* name, Vector2 corner, Vector2 size) {
    RectTransform* rt = testing_support::CornerWidget(canvas, name, corner, size);
    rt->gameObject()->AddComponent<Image>();
    return rt;
  }

  // Screen pixels (origin bottom-left) to the window's (origin top-left).
  void MouseAt(float x, float y) { input.OnCursorMoved(x, 720 - y); }

  // A press and release of `key`, a frame each.
  void Press(Key key) {
    input.OnKey(key, true);
    app->Step();
    input.OnKey(key, false);
    app->Step();
  }

  testing_support::TestApp app;
  InputService& input;
  GameObject* canvas;
  Button* attack;
  Joystick* stick;
  int clicks = 0;
};

TEST_F(DesktopInput, AMouseClickOnAButtonFiresIt) {
  MouseAt(1080, 150);
  input.OnMouseButton(0, true);
  input.OnMouseButton(0, false);
  app->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(1080, 150));
  // Pressed on the button, released away from it: no click, as with a finger.
  input.OnMouseButton(0, true);
  app->Step();
  MouseAt(600, 400);
  input.OnMouseButton(0, false);
  app->Step();
  EXPECT_EQ(clicks, 1);
  // The right button is no finger.
  MouseAt(1080, 150);
  input.OnMouseButton(1, true);
  input.OnMouseButton(1, false);
  app->Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInput, AMouseDragMovesTheStick) {
  MouseAt(200, 200);
  input.OnMouseButton(0, true);
  app->Step();
  MouseAt(250, 200);
  app->Step();
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
  // Out past the rim the stick is at full tilt, and the drag goes on off the widget.
  MouseAt(200, 600);
  app->Step();
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
  EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), 1.0f, 1e-4f);
  input.OnMouseButton(0, false);
  app->Step();
  EXPECT_EQ(stick->Direction(), Vector2::zero());
}

// A phone's three thumbs at once: the move stick, a camera stick and attack, each finger
// followed on its own however the fingers come and go.
TEST_F(DesktopInput, SeveralFingersWorkTheSticksAndAButtonTogether) {
  GameObject* canvas = GameObject::Find("Canvas");
  // Centre at (700, 200), radius 100.
  Joystick* camera = Widget(canvas, "JoyCamera", {600, 100}, {200, 200})->gameObject()->AddComponent<Joystick>();
  auto finger = [&](int id, TouchPhase phase, float x, float y) { input.OnTouch(id, phase, x, 720 - y); };
  finger(3, TouchPhase::Began, 200, 200);
  finger(7, TouchPhase::Began, 700, 200);
  app->Step();
  finger(3, TouchPhase::Moved, 200, 300);
  finger(7, TouchPhase::Moved, 650, 200);
  finger(9, TouchPhase::Began, 1080, 150);
  app->Step();
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
  EXPECT_NEAR(camera->Horizontal(), -0.5f, 1e-4f);
  EXPECT_EQ(clicks, 0) << "a button fires when its finger comes up";
  finger(9, TouchPhase::Ended, 1080, 150);
  app->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f) << "the other fingers still hold their sticks";
  EXPECT_NEAR(camera->Horizontal(), -0.5f, 1e-4f);
  finger(3, TouchPhase::Ended, 200, 300);
  app->Step();
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_NEAR(camera->Horizontal(), -0.5f, 1e-4f);
  // Losing the page's focus lifts the finger still down.
  input.ReleaseAll();
  app->Step();
  EXPECT_EQ(camera->Direction(), Vector2::zero());
}

TEST_F(DesktopInput, MovementKeysHoldTheStickOver) {
  struct Case {
    std::vector<Key> keys;
    Vector2 expected;
  } cases[] = {
      {{Key::D}, {1, 0}},
      {{Key::Left}, {-1, 0}},
      {{Key::W}, {0, 1}},
      {{Key::Down}, {0, -1}},
      {{Key::W, Key::D}, {0.70710678f, 0.70710678f}},
      {{Key::A, Key::D}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.expected);
    for (Key k : c.keys) input.OnKey(k, true);
    app->Step();
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), c.expected.x, 1e-4f);
    for (Key k : c.keys) input.OnKey(k, false);
    app->Step();
    EXPECT_EQ(stick->Direction(), Vector2::zero());
  }
  // Turning while moving: the held keys follow the new direction.
  input.OnKey(Key::W, true);
  app->Step();
  input.OnKey(Key::W, false);
  input.OnKey(Key::A, true);
  app->Step();
  EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
}

TEST_F(DesktopInput, WithoutAStickTheKeysWriteTheAxes) {
  stick->gameObject()->SetActive(false);
  auto& axes = app->GetOrAddService<VirtualAxisService>();
  axes.RegisterVirtualAxis("Horizontal");
  axes.RegisterVirtualAxis("Vertical");
  input.OnKey(Key::Right, true);
  app->Step();
  EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 1.0f);
  input.OnKey(Key::Right, false);
  app->Step();
  EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.0f);
}

TEST_F(DesktopInput, ButtonsReadPressedHeldAndReleased) {
  struct Case {
    Key key;
    const char* button;
  } cases[] = {{Key::J, "Attack"},     {Key::K, "Skill1"},      {Key::L, "Skill2"},   {Key::Space, "Jump"},
               {Key::Q, "CameraLeft"}, {Key::E, "CameraRight"}, {Key::Escape, "Back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    input.OnKey(c.key, true);
    app->Step();
    EXPECT_TRUE(Input::GetButtonDown(c.button));
    EXPECT_TRUE(Input::GetButton(c.button));
    EXPECT_FALSE(Input::GetButtonDown(c.button == std::string("Attack") ? "Jump" : "Attack"));
    app->Step();
    EXPECT_FALSE(Input::GetButtonDown(c.button)) << "a press is news for one frame";
    EXPECT_TRUE(Input::GetButton(c.button));
    input.OnKey(c.key, false);
    app->Step();
    EXPECT_TRUE(Input::GetButtonUp(c.button));
    EXPECT_FALSE(Input::GetButton(c.button));
  }
  // A tap shorter than a frame is still a press.
  input.OnKey(Key::J, true);
  input.OnKey(Key::J, false);
  app->Step();
  EXPECT_TRUE(Input::GetButtonDown("Attack"));
  EXPECT_TRUE(Input::GetButtonUp("Attack"));
  EXPECT_FALSE(Input::GetButton("Attack"));
}

TEST_F(DesktopInput, CameraTurnAxisFromQAndE) {
  input.OnKey(Key::E, true);
  app->Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("CameraTurn"), 1.0f);
  input.OnKey(Key::Q, true);
  app->Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("CameraTurn"), 0.0f);
  input.OnKey(Key::E, false);
  app->Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("CameraTurn"), -1.0f);
}

TEST_F(DesktopInput, AKeyPressesTheButtonNamingItWhileAFingerCould) {
  attack->key = "Attack";
  Press(Key::J);
  EXPECT_EQ(clicks, 1);
  input.OnKey(Key::J, true);
  app->Step();
  app->Step();
  EXPECT_EQ(clicks, 2) << "a held key presses once";
  input.OnKey(Key::J, false);
  app->Step();

  GameObject* panel = Widget(canvas, "panel", {900, 50}, {380, 300})->gameObject();
  Press(Key::J);
  EXPECT_EQ(clicks, 2) << "a panel drawn over the button hides it from its key as from a finger";
  panel->SetActive(false);
  attack->interactable = false;
  Press(Key::J);
  EXPECT_EQ(clicks, 2) << "not interactable";
  attack->interactable = true;
  attack->gameObject()->SetActive(false);
  Press(Key::J);
  EXPECT_EQ(clicks, 2) << "hidden";
}

TEST_F(DesktopInput, OnePressPressesOnlyTheTopmostButtonOfItsKey) {
  std::vector<std::string> pressed;
  for (const char* name : {"btnBackUnder", "btnBackOver"}) {
    auto* b =
        Widget(canvas, name, {name[7] == 'U' ? 400.0f : 700.0f, 500}, {100, 60})->gameObject()->AddComponent<Button>();
    b->key = "Back";
    b->onClick.AddListener([&pressed, name] { pressed.push_back(name); });
  }
  Press(Key::Escape);
  EXPECT_EQ(pressed, std::vector<std::string>{"btnBackOver"});
}

TEST_F(DesktopInput, TheKeyHelpNamesOnlyTheKeysThatDoSomethingOnThisFrame) {
  auto help = [&](const std::function<void()>& gameAsks = {}) {
    app->Step();
    if (gameAsks) gameAsks();
    return input.KeyHelpLine();
  };
  EXPECT_EQ(help(), "WASD/arrows move") << "the stick is on screen";
  attack->key = "Attack";
  EXPECT_EQ(help(), "WASD/arrows move   J attack");
  stick->gameObject()->SetActive(false);
  attack->gameObject()->SetActive(false);
  EXPECT_EQ(help(), "");
  EXPECT_EQ(help([] { Input::GetButtonDown("Skill1"); }), "K skill") << "one skill: no L";
  EXPECT_EQ(help([] {
              Input::GetButtonDown("Skill1");
              Input::GetButtonDown("Skill2");
            }),
            "K/L skills");
  EXPECT_EQ(help([] {
              Input::GetButtonDown("Jump");
              Input::GetAxisRaw("CameraTurn");
            }),
            "Space jump   Q/E turn camera");
  EXPECT_EQ(help(), "") << "what the game asked counts for its frame only";
  auto* back = Widget(canvas, "btnBack", {20, 600}, {100, 60})->gameObject()->AddComponent<Button>();
  back->key = "Back";
  EXPECT_EQ(help(), "Esc back");
}

TEST_F(DesktopInput, UnknownNamesAreReportedOnce) {
  LogCapture log;
  EXPECT_FALSE(Input::GetButtonDown("Atack"));
  EXPECT_FALSE(Input::GetButton("Atack"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
  auto warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("no virtual button named \"Atack\""), std::string::npos);
  EXPECT_NE(warnings[1].find("no virtual axis named \"Sideways\""), std::string::npos);
}

TEST_F(DesktopInput, LosingFocusLetsGoOfEverything) {
  input.OnKey(Key::D, true);
  MouseAt(1080, 150);
  input.OnMouseButton(0, true);
  app->Step();
  ASSERT_FLOAT_EQ(stick->Horizontal(), 1.0f);
  input.ReleaseAll();
  app->Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_EQ(clicks, 0) << "a release by losing focus is no click";
  EXPECT_FALSE(EventSystem::Current().IsPointerDown(InputService::kMousePointer));
}

// Notes what the window sent in each input phase and puts its own events in their place.
struct Deck : InputTap {
  std::vector<InputEvent> seen, play;
  void OnInputPhase(std::vector<InputEvent>& events) override {
    seen.insert(seen.end(), events.begin(), events.end());
    events = std::exchange(play, {});
  }
};

TEST_F(DesktopInput, ATapSeesTheWindowsInputAndPutsItsOwnInItsPlace) {
  Deck deck;
  input.SetTap(&deck);
  input.OnKey(Key::J, true);
  deck.play = {{InputEvent::Kind::Key, static_cast<int>(Key::D), true, {}}};
  app->Step();
  EXPECT_EQ(deck.seen, (std::vector<InputEvent>{{InputEvent::Kind::Key, static_cast<int>(Key::J), true, {}}}));
  EXPECT_FALSE(Input::GetButton("Attack")) << "the window's key was left out";
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f) << "the tap's key holds the stick";
  // What a tap puts in is checked as the window's input is.
  deck.play = {{InputEvent::Kind::Key, 99, true, {}}, {InputEvent::Kind::Mouse, -1, true, {}}};
  app->Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  input.SetTap(nullptr);
}

TEST_F(DesktopInput, WhatIsHeldIsMadeAgainFromNothingByItsEvents) {
  input.OnScreenResized(1000, 600);
  input.OnKey(Key::D, true);
  input.OnCursorMoved(300, 250);
  input.OnMouseButton(0, true);
  app->Step();
  ASSERT_EQ(EventSystem::Current().screenWidth(), 1000);
  ASSERT_FLOAT_EQ(stick->Horizontal(), 1.0f);
  const std::vector<InputEvent> held = input.HeldAsEvents();
  const Vector2 mouse = Input::mousePosition();
  input.ReleaseAll();
  input.OnScreenResized(1280, 720);
  app->Step();
  ASSERT_EQ(stick->Direction(), Vector2::zero());
  for (const InputEvent& e : held) {
    if (e.kind == InputEvent::Kind::Key) input.OnKey(static_cast<Key>(e.code), e.pressed);
    if (e.kind == InputEvent::Kind::Mouse) input.OnMouseButton(e.code, e.pressed);
    if (e.kind == InputEvent::Kind::Cursor) input.OnCursorMoved(e.position.x, e.position.y);
    if (e.kind == InputEvent::Kind::Screen) input.OnScreenResized(e.width, e.height);
  }
  app->Step();
  EXPECT_EQ(EventSystem::Current().screenHeight(), 600);
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), mouse);
}

TEST(HostShowHide, ListenersHearTheirEventUntilTheyUnsubscribe) {
  testing_support::TestApp app;
  auto& host = app->GetOrAddService<HostEvents>();
  std::vector<std::string> heard;
  int show = host.SubscribeShow([&] { heard.push_back("show"); });
  host.SubscribeHide([&] { heard.push_back("hide"); });
  EXPECT_TRUE(host.visible());
  host.RaiseHide();
  EXPECT_FALSE(host.visible());
  host.RaiseShow();
  host.Unsubscribe(show);
  host.RaiseShow();
  host.RaiseHide();
  EXPECT_EQ(heard, (std::vector<std::string>{"hide", "show", "hide"}));
}

}  // namespace
