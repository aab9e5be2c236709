#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/gl/GlTestKit.h"
#include "tests/support/CornerWidget.h"

using namespace engine;
using gl_test::CountPixels;
using gl_test::Near;

namespace {

// A red box straight ahead of the camera, 6 units away; no help line.
class WorldCanvasDrawing : public gl_test::WindowedTest {
 protected:
  WorldCanvasDrawing() : WindowedTest({}, NoHelp()) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 1, -6});
    camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = Color(0.1f, 0.1f, 0.12f);
    GameObject* box = GameObject::Create("RedBox");
    box->transform()->SetPosition({0, 1, 0});
    box->transform()->SetLocalScale({1.6f, 1.6f, 1.6f});
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetMesh("box");
    r->color = Color::red();
    r->lit = false;
  }
  static RendererOptions NoHelp() {
    RendererOptions o;
    o.showKeyHelp = false;
    return o;
  }
  // A world canvas over `world` holding one plain image of its size.
  static Canvas* Tag(const std::string& name, Vector3 world, Color color, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>()->SetSizeDelta(size);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    go->transform()->SetPosition(world);
    Image* img = testing_support::CornerWidget(go, name + "Image", {0, 0}, size)->gameObject()->AddComponent<Image>();
    img->color = color;
    return canvas;
  }
  // A pixel by screen coordinates (origin bottom-left).
  static Color At(const RgbaImage& img, int x, int y) { return img.At(x, img.height - 1 - y); }
  // Pixels of about this colour in the whole picture.
  static int Count(const RgbaImage& img, Color color) {
    auto close = [](float a, float b) { return std::abs(a - b) <= 0.06f; };
    return CountPixels(img, 0, 0, img.width, img.height,
                       [&](Color c) { return close(c.r, color.r) && close(c.g, color.g) && close(c.b, color.b); });
  }

  Camera* camera = nullptr;
};

TEST_F(WorldCanvasDrawing, DrawsOverTheSceneAtItsObjectsScreenPointAndUnderTheScreen) {
  Canvas* tag = Tag("Tag", {0, 1, 0}, Color::green(), {120, 60});
  // The screen canvas's blue square covers the right end of the tag.
  GameObject* screen = GameObject::Create("Canvas");
  screen->AddComponent<RectTransform>();
  screen->AddComponent<Canvas>();
  testing_support::CornerWidget(screen, "Blue", {670, 300}, {200, 200})->gameObject()->AddComponent<Image>()->color =
      Color::blue();

  RgbaImage img = Frame();
  // The box's centre is the middle of the screen; the tag spans 580..700 by 330..390.
  EXPECT_TRUE(Near(At(img, 590, 340), Color::green())) << "over the box";
  EXPECT_TRUE(Near(At(img, 660, 380), Color::green()));
  EXPECT_TRUE(Near(At(img, 690, 360), Color::blue())) << "the screen's interface on top";
  EXPECT_TRUE(Near(At(img, 640, 420), Color::red())) << "the box around it";
  EXPECT_TRUE(Near(At(img, 570, 360), Color::red()));

  // It follows its object: a step to the left is 1.5 / 6 of the focal length across.
  tag->transform()->SetPosition({-1.5f, 1, 0});
  img = Frame();
  const int x = static_cast<int>(camera->WorldToScreenPoint({-1.5f, 1, 0}).x);
  EXPECT_NEAR(x, 484, 1);
  EXPECT_TRUE(Near(At(img, x, 360), Color::green()));
  EXPECT_TRUE(Near(At(img, x - 55, 335), Color::green()));
  EXPECT_TRUE(Near(At(img, 640, 360), Color::red()));

  // Behind the camera, or off the side of the view: not drawn at all.
  for (Vector3 away : {Vector3(0, 1, -8), Vector3(-9, 1, 0)}) {
    SCOPED_TRACE(testing::Message() << away);
    tag->transform()->SetPosition(away);
    EXPECT_EQ(Count(Frame(), Color::green()), 0);
  }
}

TEST_F(WorldCanvasDrawing, NearerCanvasesDrawOverFartherOnes) {
  // Made before the far one: the distance, not the order of making, decides.
  Canvas* first = Tag("First", {0, 1, -2}, Color(1, 1, 0), {100, 50});
  Tag("Second", {0, 1, 4}, Color::green(), {200, 100});
  RgbaImage img = Frame();
  EXPECT_TRUE(Near(At(img, 640, 360), Color(1, 1, 0))) << "the nearer one in front";
  EXPECT_TRUE(Near(At(img, 560, 360), Color::green())) << "the farther one around it";

  first->transform()->SetPosition({0, 1, 6});
  img = Frame();
  EXPECT_TRUE(Near(At(img, 640, 360), Color::green()));
  EXPECT_EQ(Count(img, Color(1, 1, 0)), 0);
}

}  // namespace
