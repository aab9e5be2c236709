/*
 * Drives taps through scripted touch input and checks which of them reach a button's click
 * listeners. ClickScene builds a fresh app, canvas, panel and button for each test and counts
 * clicks through a listener on the button. Scripted touches are only queued, so a test arranges
 * the scene, queues its touches, calls Step() and then reads the counters; calling Click() on a
 * control skips the queue and acts at once. The parameterised suite repeats one tap over scenes
 * that differ in visibility, groups, covers and canvas order. The remaining tests deal with
 * gestures, listener changes, toggles and the list of drawn graphics.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TestApp.h"
#include "tests/support/UiTestKit.h"

using namespace engine;
using ui_test::MakeButton;
using ui_test::MakeCanvas;
using ui_test::MakeWidget;

namespace {

// A canvas with a panel holding one button at the panel's centre.
struct ClickScene {
  ClickScene() {
    canvas = MakeCanvas();
    panel = MakeWidget(canvas, "StartPanel", {0, 0}, {600, 400})->gameObject();
    button = MakeButton(panel, "btnStart", {0, 0});
    // Captures this, so the scene must stay at one address for as long as the button can fire.
    button->onClick.AddListener([this] { ++clicks; });
  }
  // Read from the live layout, so a tap stays on target if the button is placed elsewhere.
  Vector2 ButtonCentre() const { return button->GetComponent<RectTransform>()->GetScreenRect().center(); }

  // Declared first because members are built in declaration order: input takes the app in its
  // initialiser, and the constructor body creates objects once both exist. Destruction runs in
  // reverse, so input goes before the app.
  testing_support::TestApp app;
  ScriptedInputSource input{app.app()};
  GameObject* canvas;
  GameObject* panel;
  Button* button;
  int clicks = 0;
};

// googletest builds a new fixture object for each test, so clicks starts at zero and no listener
// carries over from another test.
class ButtonClickTest : public ::testing::Test, public ClickScene {};

TEST_F(ButtonClickTest, ClickFiresEveryListenerOnce) {
  int second = 0;
  button->onClick.AddListener([&] { ++second; });
  // ASSERT rather than EXPECT, since the counts below mean nothing if the path did not resolve to
  // a tappable object.
  ASSERT_TRUE(input.Click("Canvas/StartPanel/btnStart"));
  EXPECT_EQ(clicks, 0) << "scripted touches play in the next input phase";
  app->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 1);
  // A second step with nothing queued shows that the tap was used up and is not replayed.
  app->Step();
  EXPECT_EQ(clicks, 1) << "one tap, one click";
}

struct BlockCase {
  // Also becomes the test's suffix, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  // Alters the freshly built scene before the tap; an empty body leaves the button clickable.
  std::function<void(ClickScene&)> arrange;
  bool clicks;
};
// Lets googletest print a failing case by name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BlockCase& c) { return os << c.name; }

// ClickScene is not itself a googletest fixture, so it can be mixed in here as well and handed to
// arrange as a plain ClickScene.
class ButtonBlock : public ::testing::TestWithParam<BlockCase>, public ClickScene {};

TEST_P(ButtonBlock, TapOnTheButtonCentre) {
  GetParam().arrange(*this);
  input.ClickAt(ButtonCentre());
  app->Step();
  EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// A plain image over the button, a raycast target or not.
void Cover(ClickScene& f, bool raycastTarget) {
  // Added after the button and so later among the panel's children, which puts it in front. At 300
  // x 300 around the same centre it lies over the tapped point.
  RectTransform* cover = MakeWidget(f.panel, "Cover", {0, 0}, {300, 300});
  cover->gameObject()->AddComponent<Image>()->raycastTarget = raycastTarget;
}

// Every case starts from the same scene, and its last field says whether the tap should click.
// Conditions come in contrasting pairs: alpha 0 blocks the click while 0.5 does not, and a cover
// blocks only as an active raycast target in front of the button.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBlock,
    ::testing::Values(
        BlockCase{"Plain", [](ClickScene&) {}, true},
        BlockCase{"HiddenButton", [](ClickScene& f) { f.button->gameObject()->SetActive(false); }, false},
        BlockCase{"HiddenPanel", [](ClickScene& f) { f.panel->SetActive(false); }, false},
        BlockCase{"DisabledButton", [](ClickScene& f) { f.button->SetEnabled(false); }, false},
        BlockCase{"NotInteractable", [](ClickScene& f) { f.button->interactable = false; }, false},
        BlockCase{"GroupNotInteractable",
                  [](ClickScene& f) { f.panel->AddComponent<CanvasGroup>()->interactable = false; }, false},
        BlockCase{"GroupLetsTouchesThrough",
                  [](ClickScene& f) { f.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        BlockCase{"GroupFadedOut", [](ClickScene& f) { f.panel->AddComponent<CanvasGroup>()->alpha = 0; }, false},
        BlockCase{"GroupHalfFaded", [](ClickScene& f) { f.panel->AddComponent<CanvasGroup>()->alpha = 0.5f; }, true},
        BlockCase{"DisabledGroupCountsForNothing",
                  [](ClickScene& f) {
                    auto* g = f.panel->AddComponent<CanvasGroup>();
                    g->interactable = false;
                    // The group still says not interactable, but once disabled it no longer
                    // affects the button, so the click goes through.
                    g->SetEnabled(false);
                  },
                  true},
        BlockCase{"CoveredByRaycastTarget", [](ClickScene& f) { Cover(f, true); }, false},
        BlockCase{"CoveredByNonTarget", [](ClickScene& f) { Cover(f, false); }, true},
        BlockCase{"CoverHidden",
                  [](ClickScene& f) {
                    Cover(f, true);
                    // The same cover blocks the tap while active, so the expected click depends on
                    // this line alone.
                    f.panel->transform()->Find("Cover")->gameObject()->SetActive(false);
                  },
                  true},
        BlockCase{"CoverUnderTheButton",
                  [](ClickScene& f) {
                    Cover(f, true);
                    // First sibling means furthest back, so the button is now in front of the
                    // cover and takes the tap.
                    f.panel->transform()->Find("Cover")->SetAsFirstSibling();
                  },
                  true},
        BlockCase{"CoverInAGroupLettingTouchesThrough",
                  [](ClickScene& f) {
                    Cover(f, true);
                    // The group sits on the cover, not on the panel, so only the cover stops
                    // catching touches. Put on the panel, the same setting would take the button
                    // out as well.
                    f.panel->transform()->Find("Cover")->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts =
                        false;
                  },
                  true},
        BlockCase{"ButtonLabelIsPartOfTheButton",
                  [](ClickScene& f) {
                    RectTransform* label = MakeWidget(f.button->gameObject(), "Text", {0, 0}, {100, 60});
                    // The label is a graphic of its own lying over the tapped point, yet a tap
                    // there must still count for its parent button.
                    label->gameObject()->AddComponent<Text>()->text = "开始";
                  },
                  true},
        BlockCase{"CoveredByAHigherCanvas",
                  [](ClickScene&) {
                    GameObject* top = MakeCanvas("Overlay");
                    // Order 5 here and -1 in the next case bracket the scene's own canvas: the
                    // higher one takes the tap, the lower one does not.
                    top->GetComponent<Canvas>()->sortingOrder = 5;
                    MakeWidget(top, "Shade", {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<Image>();
                  },
                  false},
        BlockCase{"ALowerCanvasUnderneath",
                  [](ClickScene&) {
                    GameObject* below = MakeCanvas("Backdrop");
                    below->GetComponent<Canvas>()->sortingOrder = -1;
                    MakeWidget(below, "Shade", {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<Image>();
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClickTest, ClickNeedsDownAndUpOnTheSameButton) {
  Button* other = MakeButton(panel, "btnOther", {200, 0});
  int otherClicks = 0;
  other->onClick.AddListener([&] { ++otherClicks; });
  Vector2 otherCentre = other->GetComponent<RectTransform>()->GetScreenRect().center();

  // Both directions are tried, so neither the button pressed first nor the one released on may
  // click by itself. The step between them finishes the first gesture before the second begins.
  input.Press(ButtonCentre());
  input.MoveTo(otherCentre);
  input.Release();
  app->Step();
  input.Press(otherCentre);
  input.MoveTo(ButtonCentre());
  input.Release();
  app->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonClickTest, ButtonHiddenWhileHeldDoesNotClick) {
  input.Press(ButtonCentre());
  // Delivers the press while the button is still visible; without this step the button would be
  // hidden before the touch arrived, and the held state would go untested.
  app->Step();
  button->gameObject()->SetActive(false);
  input.Release();
  app->Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, ClickByPathOfAHiddenOrMissingObjectIsRefused) {
  LogCapture log;
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(input.Click("Canvas/StartPanel/btnStart"));
  EXPECT_FALSE(input.Click("Canvas/StartPanel/btnNope"));
  // The warning carries the full path, so a mistyped path in a script can be found from the log.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/StartPanel/btnNope"));
  app->Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, ProgrammaticClickBehavesLikeATap) {
  // Runs the listeners before returning, with no Step(), and reports whether the click was
  // accepted.
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  // Each obstacle is undone before the next is set, so every refusal has a single cause.
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);
  panel->SetActive(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClickTest, ListenersChangedDuringAClickTakeEffectNextTime) {
  int late = 0;
  // Runs after the scene's own listener, during the same click. The first click therefore gives
  // clicks 1 and late 0; the second finds only the replacement and gives clicks 1 and late 1.
  button->onClick.AddListener([&] {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++late; });
  });
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(late, 0);
  button->Click();
  EXPECT_EQ(clicks, 1) << "removed by the first click";
  EXPECT_EQ(late, 1);
}

TEST_F(ButtonClickTest, TwoFingersClickTwoButtons) {
  Button* other = MakeButton(panel, "btnOther", {200, 0});
  int otherClicks = 0;
  other->onClick.AddListener([&] { ++otherClicks; });
  Vector2 otherCentre = other->GetComponent<RectTransform>()->GetScreenRect().center();
  // The second argument is the pointer id. The presses overlap and are released in the opposite
  // order, so each pointer must remember its own pressed button.
  input.Press(ButtonCentre(), 0);
  input.Press(otherCentre, 1);
  input.Release(1);
  input.Release(0);
  app->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonClickTest, ToggleFlipsOnClickAndReportsTheValue) {
  RectTransform* rt = MakeWidget(panel, "togQue", {-200, 0}, {60, 60});
  rt->gameObject()->AddComponent<Image>();
  RectTransform* tick = MakeWidget(rt->gameObject(), "Checkmark", {0, 0}, {40, 40});
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  toggle->graphic = tick->gameObject()->AddComponent<Image>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

  ASSERT_TRUE(input.Click("Canvas/StartPanel/togQue"));
  app->Step();
  // The toggle starts on, so one tap turns it off.
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->graphic->enabled()) << "the tick mark goes with the value";
  // Turns the toggle on silently, which makes the next call a change from true to true. Neither
  // adds to seen, leaving just the false from the tap.
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(seen, std::vector<bool>{false}) << "no change, no event";
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Click());
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(ButtonClickTest, DrawListFollowsTheHierarchyAndCarriesGroupAlpha) {
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  RectTransform* label = MakeWidget(button->gameObject(), "Text", {0, 0}, {100, 60});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->color.a = 0.5f;
  Image* hidden = MakeWidget(panel, "Hidden", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
  hidden->gameObject()->SetActive(false);

  std::vector<Graphic*> drawn = EventSystem::Current().CollectDrawnGraphics();
  // Two entries: the button's image and its label. The panel has no graphic of its own, and the
  // inactive Hidden image is left out.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], button->GetComponent<Image>());
  EXPECT_EQ(drawn[1], text);
  // The group's alpha multiplies the text's own: 0.5 x 0.5 = 0.25. The draw list entry at the same
  // index must carry the same product.
  EXPECT_FLOAT_EQ(text->EffectiveAlpha(), 0.25f);
  auto list = EventSystem::Current().CollectDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
  EXPECT_EQ(list[0].screenRect, button->GetComponent<RectTransform>()->GetScreenRect());
}

}  // namespace
