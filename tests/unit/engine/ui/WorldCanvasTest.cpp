/*
 * Checks canvases that belong to an object in the world but are laid out in screen pixels around a
 * point handed to PlaceOnScreen. The object's own position, scale and turn stay with the game and
 * do not affect the layout; the canvas scale factor alone sizes the widgets. Such canvases are
 * listed and drawn separately from screen canvases, and their buttons take no pointer input. The
 * fixture makes one bar from a template, and the tests read rectangles, draw lists and touch
 * targets from it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestApp.h"
#include "tests/support/UiTestKit.h"

using namespace engine;

namespace {

// A floating bar as the match makes them: a world canvas of 160 x 40 units with a button
// (to show touches pass through) and a bar under it.
const char* kWorldCanvasBar = R"({ "name": "Bar", "components": [
    { "type": "RectTransform", "sizeDelta": [160, 40] },
    { "type": "Canvas", "renderMode": "WorldSpace", "matchWidthOrHeight": 1 } ],
  "children": [
    { "name": "btn", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 12], "sizeDelta": [160, 26] },
        { "type": "Image" }, { "type": "Button" } ] },
    { "name": "imgFill", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -8], "sizeDelta": [146, 12] },
        { "type": "Image", "raycastTarget": false } ] } ] })";

class WorldCanvas : public testing::Test {
 protected:
  // The template has to be among the app's files before Require asks for it, so it is handed to
  // the app's constructor.
  WorldCanvas() : app(testing_support::Files{{"Prefabs/Bar.json", kWorldCanvasBar}}) {
    bar = Object::Instantiate(*app->assets().Require<Template>("Prefabs/Bar"));
    canvas = bar->GetComponent<Canvas>();
  }
  // The name must be that of an existing child, since the result of Find is used at once.
  RectTransform* Child(const char* name) const {
    return bar->transform()->Find(name)->gameObject()->GetComponent<RectTransform>();
  }

  testing_support::TestApp app;
  GameObject* bar = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(WorldCanvas, StandsWhereTheGamePutsItAndLaysOutAroundItsScreenPoint) {
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->isWorldSpace()) << "read from the file";
  EXPECT_TRUE(Object::Instantiate(bar)->GetComponent<Canvas>()->isWorldSpace()) << "copied with the object";

  bar->transform()->SetPosition({3, 2.5f, -4});
  bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  bar->transform()->SetEulerAngles({0, 40, 0});
  // A 2400 x 1080 phone, matched on height: 1.5 pixels a unit.
  EventSystem::Current().SetScreenSize(2400, 1080);
  // The screen size is set first, so the scale is 1080 / 720 = 1.5 when the rectangles are read.
  canvas->PlaceOnScreen({400, 300});
  app->Step();
  EXPECT_EQ(bar->transform()->position(), Vector3(3, 2.5f, -4)) << "the layout does not move it";
  EXPECT_EQ(bar->transform()->localScale(), Vector3(0.01f, 0.01f, 0.01f));

  // Its own size at the scale factor, upright, whatever the object's scale and turn.
  EXPECT_EQ(bar->GetComponent<RectTransform>()->GetScreenRect(), Rect(400 - 120, 300 - 30, 240, 60));
  // The button's offset of 12 units is 18 pixels up from y = 300, and half its height is 26 x 1.5
  // / 2 = 19.5. The fill lies 8 x 1.5 = 12 below that point.
  EXPECT_EQ(Child("btn")->GetScreenRect(), Rect(400 - 120, 300 + 18 - 19.5f, 240, 39));
  EXPECT_EQ(Child("imgFill")->GetScreenRect(), Rect(400 - 109.5f, 300 - 12 - 9, 219, 18));
  // No frame is stepped here: a new point shows in the rectangles at once. The centre is 500 - 12
  // = 488.
  canvas->PlaceOnScreen({1000, 500});
  EXPECT_EQ(Child("imgFill")->GetScreenRect().center(), Vector2(1000, 488));
}

TEST_F(WorldCanvas, IsDrawnApartFromTheScreenAndTakesNoTouches) {
  GameObject* screen = ui_test::MakeCanvas();
  Button* hudButton = ui_test::MakeButton(screen, "btnHud", {-300, 0});
  int hudClicks = 0, barClicks = 0;
  hudButton->onClick.AddListener([&] { ++hudClicks; });
  Child("btn")->GetComponent<Button>()->onClick.AddListener([&] { ++barClicks; });

  EventSystem& events = EventSystem::Current();
  EXPECT_EQ(events.RootCanvases(), std::vector<Canvas*>{screen->GetComponent<Canvas>()});
  EXPECT_EQ(events.WorldCanvases(), std::vector<Canvas*>{canvas});
  EXPECT_EQ(events.CollectDrawList().size(), 1u) << "the screen's own button only";
  // The button's image and the fill, which is drawn although it is no raycast target.
  EXPECT_EQ(events.CollectDrawList(*canvas).size(), 2u);

  // A touch on the bar where it shows, over the centre of the screen, reaches nothing.
  canvas->PlaceOnScreen({640, 360});
  const Vector2 onBar = Child("btn")->GetScreenRect().center();
  EXPECT_EQ(events.TargetAt(onBar), nullptr);
  events.PointerDown(0, onBar);
  events.PointerUp(0, onBar);
  // The control for the check above: the same kind of touch on a screen button does click, so a
  // count of zero for the bar is not down to input that fails altogether.
  const Vector2 onHud = hudButton->GetComponent<RectTransform>()->GetScreenRect().center();
  events.PointerDown(1, onHud);
  events.PointerUp(1, onHud);
  EXPECT_EQ(barClicks, 0);
  EXPECT_EQ(hudClicks, 1);

  // Hiding the object takes its canvas out of the list and empties its draw list without a frame,
  // and showing it again brings it back.
  bar->SetActive(false);
  EXPECT_TRUE(events.WorldCanvases().empty());
  EXPECT_TRUE(events.CollectDrawList(*canvas).empty());
  bar->SetActive(true);
  EXPECT_EQ(events.WorldCanvases().size(), 1u);
}

}  // namespace
