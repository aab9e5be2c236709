/*
 * Checks how anchors, pivot, offset, size and the canvas scale combine into a screen rectangle,
 * and how that rectangle stays in step with the widget's Transform. Two paths are covered:
 * GetScreenRect works out the current rectangle when asked, while the Transform's position is
 * brought up to date by the next frame. Tests therefore step the app before reading a position
 * that a layout change should have moved. Changes made through the Transform also have to travel
 * back into the anchored position.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestApp.h"
#include "tests/support/UiTestKit.h"

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeWidget;

namespace {

// Compares to a thousandth of a pixel, since scaling gives fractions that need not be exact in
// floats. Each check prints the whole rectangle, because one wrong edge says little by itself.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << actual;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << actual;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << actual;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << actual;
}

struct LayoutCase {
  const char* name;
  int screenW, screenH;
  float match;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels, origin bottom-left
};
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class RectLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  testing_support::TestApp app;
};

// The rectangle is read before a frame has run, so it must be computed from the fields and not
// from the Transform.
TEST_P(RectLayoutTest, AnchorsAndPivotGiveTheScreenRectangle) {
  const LayoutCase& c = GetParam();
  EventSystem::Current().SetScreenSize(c.screenW, c.screenH);
  GameObject* canvas = MakeCanvas();
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
  RectTransform* rt = MakeWidget(canvas, "W", c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
  ExpectRect(rt->GetScreenRect(), c.expected);
  // The Transform follows once the frame lays the widgets out: world = screen pixels.
  app->Step();
  // A widget's position is its pivot, not its corner: for TopRightMatchHeight that is 1330 + 100 x
  // 1 = 1430 across and 610 + 100 x 1 = 710 up.
  Vector3 p = rt->transform()->position();
  EXPECT_NEAR(p.x, c.expected.x + c.expected.width * c.pivot.x, 1e-3f);
  EXPECT_NEAR(p.y, c.expected.y + c.expected.height * c.pivot.y, 1e-3f);
}

// The reference is 1280 x 720. On 1440 x 720 a match of 1 takes the height ratio, 1, and a match
// of 0 the width ratio, 1440 / 1280 = 1.125: the right edge is then 1440 - 11.25 = 1428.75 and the
// left edge 1428.75 - 112.5 = 1316.25. With stretched anchors sizeDelta is added to the anchored
// span: 1280 - 20 = 1260 units, or 2520 pixels at scale 2.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredAtReference",
                   1280,
                   720,
                   0,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {590, 335, 100, 50}},
        LayoutCase{
            "BottomLeftDoubledScreen", 2560, 1440, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
        LayoutCase{
            "TopRightMatchHeight", 1440, 720, 1, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1330, 610, 100, 100}},
        LayoutCase{"TopRightMatchWidth",
                   1440,
                   720,
                   0,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 100},
                   {1316.25f, 596.25f, 112.5f, 112.5f}},
        LayoutCase{"StretchedWithInset",
                   2560,
                   1440,
                   0,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -20},
                   {20, 20, 2520, 1400}},
        LayoutCase{"BottomStripPivotTop", 1280, 720, 0, {0, 0}, {1, 0}, {0.5f, 1}, {0, 80}, {0, 80}, {0, 0, 1280, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public ::testing::Test {
 protected:
  testing_support::TestApp app;
};

TEST_F(RectTransformTest, ParentScaleAndNestingCarryDown) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeWidget(canvas, "Panel", {0, 0}, {400, 200});
  // Scaling works about the pivot, here the centre: 400 x 200 shrinks to 200 x 100 around (640,
  // 360). The child starts at the shrunken corner and its 100 units become 50 pixels.
  panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* corner = MakeWidget(panel->gameObject(), "Corner", {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
  ExpectRect(panel->GetScreenRect(), {540, 310, 200, 100});
  ExpectRect(corner->GetScreenRect(), {540, 310, 50, 50});
}

TEST_F(RectTransformTest, CornerAnchoredWidgetFollowsAScreenResize) {
  GameObject* canvas = MakeCanvas();
  RectTransform* stick = MakeWidget(canvas, "Joy", {150, 150}, {200, 200}, {0, 0}, {0, 0});
  app->Step();
  EventSystem::Current().SetScreenSize(1920, 1080);
  // The scale is now 1.5, so the centre is at 150 x 1.5 = 225 and the edge at 225 - 150 = 75. The
  // rectangle is right before the next frame, and anchoredPosition keeps its canvas units.
  ExpectRect(stick->GetScreenRect(), {75, 75, 300, 300});
  EXPECT_EQ(stick->anchoredPosition(), Vector2(150, 150));
  app->Step();
  EXPECT_NEAR(stick->transform()->position().x, 225, 1e-3f);
}

// The canvas's scaling fields are plain fields, set without a call the widgets could hear:
// the next frame still carries them down.
TEST_F(RectTransformTest, ACanvasRescaledByItsFieldsLaysOutAgainOnTheNextFrame) {
  GameObject* canvas = MakeCanvas();
  RectTransform* stick = MakeWidget(canvas, "Joy", {150, 150}, {200, 200}, {0, 0}, {0, 0});
  app->StepFrames(2);
  EXPECT_NEAR(stick->transform()->position().x, 150, 1e-3f);
  // Halving the reference on an unchanged screen doubles the scale, so the stick's 150 units
  // become 300 pixels. Setting it back must return to 150, with no trace of the earlier scale.
  canvas->GetComponent<Canvas>()->referenceResolution = {640, 360};
  app->Step();
  EXPECT_NEAR(canvas->transform()->localScale().x, 2, 1e-3f);
  EXPECT_NEAR(stick->transform()->position().x, 300, 1e-3f);
  canvas->GetComponent<Canvas>()->referenceResolution = {1280, 720};
  app->Step();
  EXPECT_NEAR(stick->transform()->position().x, 150, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheWidget) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeWidget(canvas, "Panel", {0, 0}, {200, 100}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
  app->Step();
  // A sliding panel works on its local position, as the menu panels do.
  Vector3 p = panel->transform()->localPosition();
  // The pivot hangs from the top centre at y = 720, so moving down by 30 puts the top at 690 and
  // the bottom at 590. The anchored position follows without a frame in between.
  panel->transform()->SetLocalPosition({p.x, p.y - 30, 0});
  EXPECT_EQ(panel->anchoredPosition(), Vector2(0, -30));
  ExpectRect(panel->GetScreenRect(), {540, 590, 200, 100});
  // A floating text placed by world position: world coordinates are screen pixels.
  panel->transform()->SetPosition({100, 200, 0});
  // The frame must not lay the widget back to its old place. The pivot is the middle of the top
  // edge, so world (100, 200) gives a left edge of 100 - 100 = 0 and a bottom of 200 - 100 = 100.
  app->Step();
  ExpectRect(panel->GetScreenRect(), {0, 100, 200, 100});
  EXPECT_NEAR(panel->transform()->position().x, 100, 1e-3f);
}

// The frame's refresh leaves a widget alone while its parent's rectangle, its fields and its
// Transform are as it last wrote them; a change at any of them, however far up, still lands.
TEST_F(RectTransformTest, TheFramesRefreshCarriesAResizeDownAndKeepsMovesMadeByHand) {
  GameObject* canvas = MakeCanvas();
  RectTransform* bar = MakeWidget(canvas, "Bar", {0, 0}, {400, 100});
  // Stretched over the bar, and a marker on its right edge.
  RectTransform* fill = MakeWidget(bar->gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  RectTransform* tip = MakeWidget(fill->gameObject(), "Tip", {0, 0}, {10, 10}, {1, 0.5f}, {1, 0.5f});
  app->StepFrames(2);
  EXPECT_NEAR(tip->transform()->position().x, 840, 1e-3f);
  // The bar's right edge goes from 640 + 200 = 840 to 640 + 100 = 740. Fill's own fields do not
  // change, only its parent's rectangle, so a refresh that looked at a widget's own fields alone
  // would stop there and leave the marker behind.
  bar->SetSizeDelta({200, 100});
  app->Step();
  EXPECT_NEAR(tip->transform()->position().x, 740, 1e-3f) << "two levels below the resize";
  tip->transform()->SetLocalPosition(tip->transform()->localPosition() + Vector3(0, 20, 0));
  app->StepFrames(2);
  EXPECT_EQ(tip->anchoredPosition(), Vector2(0, 20)) << "a move by hand is kept";
  bar->SetSizeDelta({300, 100});
  app->Step();
  // Both changes hold together: the new edge is 640 + 150 = 790, and the 20 moved by hand still
  // lifts the marker from 360 to 380.
  EXPECT_NEAR(tip->transform()->position().x, 790, 1e-3f);
  EXPECT_NEAR(tip->transform()->position().y, 380, 1e-3f);
}

TEST_F(RectTransformTest, ZeroScaleCoversNothing) {
  GameObject* canvas = MakeCanvas();
  RectTransform* pop = MakeWidget(canvas, "Pop", {0, 0}, {300, 200});
  pop->transform()->SetLocalScale({0, 0, 0});
  Rect r = pop->GetScreenRect();
  EXPECT_EQ(r.width, 0);
  // The point asked for is the very one the widget shrinks to, so an empty rectangle must not
  // contain even its own position.
  EXPECT_FALSE(r.Contains({640, 360}));
}

}  // namespace
