/*
 * Draws small interfaces with the real renderer and checks the pixels that come back. The fixture
 * opens a window and builds a canvas; each of its tests adds widgets, calls Frame to step the game
 * and capture the picture, then samples points or counts pixels by colour. Widgets are placed from
 * the bottom-left, as are the points given to At, but CountPixels takes rows from the top, so
 * those tests convert with 720 - y. The last test opens its own window, because the font path must
 * be set first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/gl/GlTestKit.h"
#include "tests/support/CornerWidget.h"

using namespace engine;
using gl_test::CountPixels;
using gl_test::IsWhite;
using gl_test::Near;

namespace {

// No camera, so the screen is black behind the interface; the help line is left out.
class InterfaceDrawing : public gl_test::WindowedTest {
 protected:
  // The base constructor has opened the window by the time the body runs, so the canvas is made in
  // a live application.
  InterfaceDrawing() : WindowedTest({}, NoHelp()) {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvasComponent = canvas->AddComponent<Canvas>();
  }
  static RendererOptions NoHelp() {
    RendererOptions o;
    o.showKeyHelp = false;
    return o;
  }
  // A widget whose bottom-left corner sits at `corner` (canvas units from the bottom-left).
  RectTransform* Widget(const char* name, Vector2 corner, Vector2 size, GameObject* parent = nullptr) {
    // A default argument can't name the member canvas, so null stands for it.
    return testing_support::CornerWidget(parent ? parent : canvas, name, corner, size);
  }
  Image* ImageAt(const char* name, Vector2 corner, Vector2 size, Color color, GameObject* parent = nullptr) {
    Image* img = Widget(name, corner, size, parent)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
  }
  // A pixel by screen coordinates (origin bottom-left).
  static Color At(const RgbaImage& img, int x, int y) { return img.At(x, img.height - 1 - y); }

  GameObject* canvas;
  Canvas* canvasComponent;
};

TEST_F(InterfaceDrawing, LaterWidgetsDrawOverEarlierOnes) {
  ImageAt("Back", {100, 100}, {200, 200}, Color::red());
  ImageAt("Front", {200, 200}, {200, 200}, Color::green());
  RgbaImage img = Frame();
  // The squares overlap from 200 to 300 on both axes. Point 150 lies only in the red one, 250 in
  // both, 350 only in the green one and 50 in neither.
  EXPECT_TRUE(Near(At(img, 150, 150), Color::red()));
  EXPECT_TRUE(Near(At(img, 250, 250), Color::green()));
  EXPECT_TRUE(Near(At(img, 350, 350), Color::green()));
  EXPECT_TRUE(Near(At(img, 50, 50), Color::black()));
}

TEST_F(InterfaceDrawing, CanvasGroupsFadeTheirBranch) {
  GameObject* panel = Widget("Panel", {0, 0}, {1280, 720})->gameObject();
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  ImageAt("Half", {100, 100}, {100, 100}, Color::blue(), panel);
  Image* quarter = ImageAt("Quarter", {300, 100}, {100, 100}, Color(0, 0, 1, 0.5f), panel);
  RgbaImage img = Frame();
  // Alphas multiply down the branch, over black: the opaque blue image gives 1 × 0.5 = 0.5, and
  // the one with alpha 0.5 gives 0.5 × 0.5 = 0.25.
  EXPECT_TRUE(Near(At(img, 150, 150), Color(0, 0, 0.5f)));
  EXPECT_TRUE(Near(At(img, 350, 150), Color(0, 0, 0.25f)));
  group->alpha = 0;
  img = Frame();
  EXPECT_TRUE(Near(At(img, 150, 150), Color::black()));
  (void)quarter;
}

TEST_F(InterfaceDrawing, FilledImagesShowTheirFillAmount) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    // Which quarters of the 200 × 200 square are covered: bottom-left, top-left, top-right,
    // bottom-right.
    bool covered[4];
  } cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, 0.5f, {true, true, false, false}},
      {Image::FillMethod::Horizontal, Image::Right, 0.5f, {false, false, true, true}},
      {Image::FillMethod::Vertical, Image::Bottom, 0.5f, {true, false, false, true}},
      {Image::FillMethod::Vertical, Image::Top, 0.5f, {false, true, true, false}},
      // From the top, clockwise: a quarter turn covers the top-right quarter.
      {Image::FillMethod::Radial360, 2, 0.25f, {false, false, true, false}},
      {Image::FillMethod::Radial360, 0, 0.75f, {true, true, true, false}},
      {Image::FillMethod::Horizontal, Image::Left, 0.0f, {false, false, false, false}},
  };
  // One image serves all the cases, so each case has to set method, origin and amount again.
  Image* bar = ImageAt("Bar", {100, 100}, {200, 200}, Color::white());
  bar->type = Image::Type::Filled;
  // Centres of the four quarters, in the same order as Case::covered. For the radial fill from the
  // bottom (origin 0) at 0.75, clockwise means bottom-left, top-left, then top-right, which leaves
  // index 3 uncovered.
  const Vector2 quarters[4] = {{150, 150}, {150, 250}, {250, 250}, {250, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                    << c.amount);
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->SetFillAmount(c.amount);
    RgbaImage img = Frame();
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(IsWhite(At(img, static_cast<int>(quarters[q].x), static_cast<int>(quarters[q].y))), c.covered[q])
          << "quarter " << q;
  }
}

TEST_F(InterfaceDrawing, SpritesAreDrawnTheRightWayUp) {
  // 2 × 2: red, green on the top row; blue, white below.
  auto sprite = std::make_shared<Sprite>(
      2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  Image* img = ImageAt("Picture", {400, 200}, {200, 200}, Color::white());
  img->sprite = AssetRef<Sprite>("Test/Quads", sprite);
  RgbaImage frame = Frame();
  // Each sample is 20 pixels in from a corner of the 200-pixel square, well away from the seams at
  // x 500 and y 300, where neighbouring colours could mix.
  EXPECT_TRUE(Near(At(frame, 420, 380), Color::red(), 0.1f));
  EXPECT_TRUE(Near(At(frame, 580, 380), Color::green(), 0.1f));
  EXPECT_TRUE(Near(At(frame, 420, 220), Color::blue(), 0.1f));
  EXPECT_TRUE(Near(At(frame, 580, 220), Color::white(), 0.1f));
  // The colour tints the picture.
  img->color = Color(1, 1, 1, 0.5f);
  frame = Frame();
  // White at alpha 0.5 over the black screen gives mid grey.
  EXPECT_TRUE(Near(At(frame, 580, 220), Color(0.5f, 0.5f, 0.5f), 0.1f));
}

TEST_F(InterfaceDrawing, SlicedImagesKeepTheirEdgesAndStretchTheMiddle) {
  // 32 × 32: a red band eight pixels wide around a blue middle.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Columns and rows 0 to 7 and 24 to 31 are red, which leaves a blue middle of 16 × 16.
      const bool edge = x < 8 || y < 8 || x >= 24 || y >= 24;
      px.insert(px.end(),
                {static_cast<std::uint8_t>(edge ? 255 : 0), 0, static_cast<std::uint8_t>(edge ? 0 : 255), 255});
    }
  auto sprite = std::make_shared<Sprite>(32, 32, std::move(px));
  Image* img = ImageAt("Frame", {200, 100}, {600, 300}, Color::white());
  img->sprite = AssetRef<Sprite>("Test/Frame", sprite);
  img->type = Image::Type::Sliced;
  img->sliceBorder = 8;
  img->sliceScale = 2.5f;  // each band is 20 units wide, whatever the rectangle's size
  RgbaImage frame = Frame();
  // The rectangle covers x 200 to 800 and y 100 to 400, so the three band samples lie 5 pixels
  // inside its edges.
  EXPECT_TRUE(Near(At(frame, 205, 250), Color::red(), 0.1f)) << "left band";
  EXPECT_TRUE(Near(At(frame, 795, 250), Color::red(), 0.1f)) << "right band";
  EXPECT_TRUE(Near(At(frame, 500, 395), Color::red(), 0.1f)) << "top band";
  EXPECT_TRUE(Near(At(frame, 500, 250), Color::blue(), 0.1f)) << "the middle is stretched";
  // This point tells slicing from plain stretching. Stretched whole, the left band would be 600 ×
  // 8 / 32 = 150 wide and the bottom one 75 high, so a point 60 across and 50 up would be red.
  EXPECT_TRUE(Near(At(frame, 260, 150), Color::blue(), 0.1f)) << "the middle starts past the bands";
  EXPECT_TRUE(Near(At(frame, 212, 112), Color::red(), 0.1f)) << "a corner keeps its size";
  // Too small for two bands: they share what there is, and nothing is drawn outside.
  img->rectTransform()->SetSizeDelta({30, 30});
  // Two bands of 20 need 40 units where there are 30, so each gets 15. x 207 falls in the left
  // band, 224 in the right one, and 236 lies past the edge at 230.
  frame = Frame();
  EXPECT_TRUE(Near(At(frame, 207, 115), Color::red(), 0.15f));
  EXPECT_TRUE(Near(At(frame, 224, 115), Color::red(), 0.15f));
  EXPECT_TRUE(Near(At(frame, 236, 115), Color::black(), 0.1f));
}

TEST_F(InterfaceDrawing, TheCanvasScalesFromItsReferenceResolution) {
  canvasComponent->referenceResolution = {640, 360};
  ImageAt("Box", {50, 50}, {100, 100}, Color::green());
  RgbaImage img = Frame();
  // 100 units at half the reference size are 200 pixels, starting at 100.
  EXPECT_TRUE(Near(At(img, 105, 105), Color::green()));
  // The box ends at pixel 300, so 295 is just inside and 305 just outside; 95 is likewise just
  // short of its start at 100.
  EXPECT_TRUE(Near(At(img, 295, 295), Color::green()));
  EXPECT_TRUE(Near(At(img, 305, 200), Color::black()));
  EXPECT_TRUE(Near(At(img, 95, 200), Color::black()));
}

TEST_F(InterfaceDrawing, TheChineseCharacterNiHasItsStrokes) {
  RectTransform* rt = Widget("Ni", {540, 260}, {200, 200});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = "你";
  text->fontSize = 160;
  text->alignment = TextAnchor::MiddleCenter;
  RgbaImage img = Frame();
  // Rows from the top: the box spans 260..460 from the bottom.
  const int top = 720 - 460, bottom = 720 - 260;
  // Pixels above 0.8 in each channel count as ink, so the soft rims of the strokes are largely
  // left out.
  const int ink = CountPixels(img, 540, top, 740, bottom, IsWhite);
  // The bounds are 3333 and 20000 of the box's 40000 pixels: an empty box falls below the first
  // and a solid block goes above the second.
  EXPECT_GT(ink, 200 * 200 / 12);
  EXPECT_LT(ink, 200 * 200 / 2);
  // The person radical on the left, the rest on the right: ink in both halves.
  EXPECT_GT(CountPixels(img, 540, top, 620, bottom, IsWhite), ink / 8);
  // Starts at 640, not 620, so the strip between the two parts is counted for neither side.
  EXPECT_GT(CountPixels(img, 640, top, 740, bottom, IsWhite), ink / 4);
  // Nothing outside the box.
  EXPECT_EQ(CountPixels(img, 0, 0, 500, 720, IsWhite), 0);

  // The same character in the atlas at the same size covers about as many pixels.
  FontAtlas font(renderer->options().fontFile, 0);
  const Glyph& g = font.GetGlyph(U'你', 160);
  // The loop reads the fourth byte of each pixel, its alpha. Its limit of 204 is 0.8 × 255, the
  // same cut-off as IsWhite, which makes the two counts comparable for white text on black.
  int atlasInk = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (font.atlas().pixels[((g.atlasY + y) * FontAtlas::kAtlasSize + g.atlasX + x) * 4 + 3] > 204) ++atlasInk;
  EXPECT_NEAR(ink, atlasInk, atlasInk * 0.1);
}

TEST_F(InterfaceDrawing, TextsFollowTheirAlignmentAndColour) {
  struct Case {
    TextAnchor anchor;
    // The box runs from x 100 to 1000, so its thirds meet at 400 and 700. Centred text must leave
    // both outer thirds empty.
    int expectLeft, expectRight;  // ink in the left and right thirds
  } cases[] = {{TextAnchor::MiddleLeft, 1, 0}, {TextAnchor::MiddleRight, 0, 1}, {TextAnchor::MiddleCenter, 0, 0}};
  RectTransform* rt = Widget("Line", {100, 300}, {900, 100});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = "击杀 0";
  text->fontSize = 40;
  text->color = Color(1, 1, 0);
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    RgbaImage img = Frame();
    auto yellow = [](Color k) { return k.r > 0.8f && k.g > 0.8f && k.b < 0.2f; };
    // Rows 320 to 420 from the top are the box's 300 to 400 from the bottom.
    EXPECT_EQ(CountPixels(img, 100, 320, 400, 420, yellow) > 0, c.expectLeft == 1) << static_cast<int>(c.anchor);
    EXPECT_EQ(CountPixels(img, 700, 320, 1000, 420, yellow) > 0, c.expectRight == 1) << static_cast<int>(c.anchor);
    // Needed for the centred case, which expects both outer thirds empty and would otherwise pass
    // with no text drawn at all.
    EXPECT_GT(CountPixels(img, 100, 320, 1000, 420, yellow), 100);
  }
}

// The box's top edge is at row 720 - 500 = 220. The second check looks 100 to 160 rows below that,
// farther down than one line of size 40 reaches, so ink there shows that the text wrapped.
TEST_F(InterfaceDrawing, LongTextsWrapInsideTheirBox) {
  RectTransform* rt = Widget("Para", {100, 100}, {300, 400});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = "段位升级 段位降级 角色升级 解锁角色 获得金币";
  text->fontSize = 40;
  RgbaImage img = Frame();
  // Counting starts at 402, two pixels past the box's right edge at 400, and covers the full
  // height of the screen.
  EXPECT_EQ(CountPixels(img, 402, 0, 1280, 720, IsWhite), 0) << "nothing right of the box";
  // Several lines down from the top of the box.
  EXPECT_GT(CountPixels(img, 100, 720 - 500 + 100, 400, 720 - 500 + 160, IsWhite), 50);
}

TEST_F(InterfaceDrawing, AnOutlineEdgesTheGlyphsAndFadesWithTheText) {
  // The floor colour is neither white (its blue is 0.6, below 0.8) nor dark (all channels are
  // above 0.35), so IsWhite picks out the glyphs and dark picks out the edge.
  ImageAt("Floor", {300, 250}, {500, 200}, Color(0.9f, 0.8f, 0.6f));
  auto* text = Widget("Name", {300, 250}, {500, 200})->gameObject()->AddComponent<Text>();
  text->text = "摸鱼达人";
  text->fontSize = 80;
  text->alignment = TextAnchor::MiddleCenter;
  const int top = 720 - 450, bottom = 720 - 250;
  auto dark = [](Color c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f; };
  // Each call draws a new frame, so a count reflects the changes made just before it.
  auto count = [&](auto pred) { return CountPixels(Frame(), 300, top, 800, bottom, pred); };
  const int ink = count(IsWhite);
  EXPECT_GT(ink, 1000);
  EXPECT_EQ(count(dark), 0) << "a plain text has no edge";

  auto* outline = text->gameObject()->AddComponent<Outline>();
  outline->effectColor = Color(0, 0, 0, 1);
  outline->effectDistance = {2, -2};
  const int edge = count(dark);
  // The edge is measured against the glyphs' own ink, so the check doesn't hang on an exact pixel
  // count.
  EXPECT_GT(edge, ink / 4) << "dark round the glyphs";
  EXPECT_NEAR(count(IsWhite), ink, ink * 0.15) << "the glyphs stay on top";

  // Only the text's alpha changes while the outline stays enabled with an opaque colour, so this
  // shows that the edge follows the text's alpha.
  text->color.a = 0;
  EXPECT_EQ(count(dark), 0) << "a faded text leaves no edge behind";
  text->color.a = 1;
  // The text is opaque again here, so the missing edge comes from the disabled outline alone.
  outline->SetEnabled(false);
  EXPECT_EQ(count(dark), 0);
}

TEST(InterfaceFont, AMissingFontIsReportedOnceAndTextsAreLeftOut) {
  // Set before the window opens, since the renderer's options are expected to hold this path right
  // after opening. The last argument, 1, replaces any value already there.
  setenv("ARENA_FONT", "/nonexistent/arena-font.ttf", 1);
  // Declared outside the block so that it outlives the application and also holds messages logged
  // while that shuts down.
  LogCapture log;
  {
    testing_support::TestApp app;
    WindowedOptions options;
    options.window.vsync = false;
    Renderer& renderer = OpenWindowedServices(app.app(), options);
    EXPECT_EQ(renderer.options().fontFile, "/nonexistent/arena-font.ttf");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(canvas->transform(), false);
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>()->text = "你好";
    // Three frames with text on show, so a report made once per frame would count 3 instead of 1.
    app->StepFrames(3);
  }
  unsetenv("ARENA_FONT");
  int reports = 0;
  // Only errors that name the font path are counted, so unrelated errors don't affect the result.
  for (const auto& m : log.Messages(LogLevel::Error))
    if (m.find("/nonexistent/arena-font.ttf") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

}  // namespace
