#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/gl/GlTestKit.h"
#include "tests/support/CornerWidget.h"

using namespace engine;
using gl_test::CountPixels;
using gl_test::IsWhite;
using gl_test::Near;

namespace {

// The check scene: a red box straight ahead of the camera, a blue image in the top-left
// corner and a line of Chinese near the bottom.
class CheckScene : public gl_test::WindowedTest {
 protected:
  CheckScene() : WindowedTest({{"Scenes/Boot.json", gl_test::ReadSourceFile("tests/gl/assets/Scenes/Boot.json")}}) {
    app->scenes().LoadSceneNow("Boot");
  }
};

TEST_F(CheckScene, DrawsTheRedBoxTheBlueCornerAndTheText) {
  RgbaImage img = Frame();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // Where the camera maths puts the box is where it is drawn.
  Vector3 box = Camera::main()->WorldToScreenPoint(GameObject::Find("RedBox")->transform()->position());
  EXPECT_NEAR(box.x, 640, 0.5f);
  EXPECT_NEAR(box.y, 360, 0.5f);
  const int bx = static_cast<int>(box.x), by = img.height - 1 - static_cast<int>(box.y);
  EXPECT_TRUE(Near(img.At(bx, by), Color::red()));
  EXPECT_TRUE(Near(img.At(bx - 60, by + 60), Color::red()));
  // Beside the box: the dark sky above the ground, not red.
  EXPECT_TRUE(Near(img.At(bx - 300, by - 150), Color(0.1f, 0.1f, 0.12f)));

  // The corner image spans 20..220 across and 20..140 down.
  EXPECT_TRUE(Near(img.At(25, 25), Color::blue()));
  EXPECT_TRUE(Near(img.At(215, 135), Color::blue()));
  EXPECT_FALSE(Near(img.At(230, 80), Color::blue()));
  EXPECT_FALSE(Near(img.At(120, 150), Color::blue()));

  // The text: white glyphs in its box at the bottom centre (600 × 90 units, 80 up), none
  // elsewhere in that band.
  const int textTop = 720 - 80 - 90, textBottom = 720 - 80;
  const int inText = CountPixels(img, 340, textTop, 940, textBottom, IsWhite);
  EXPECT_GT(inText, 2000);
  EXPECT_LT(inText, 600 * 90 / 2);
  EXPECT_EQ(CountPixels(img, 0, textTop, 330, textBottom, IsWhite), 0);
}

TEST_F(CheckScene, BlobShadowDarkensTheGroundBelowTheBox) {
  const Color ground = Frame().At(640, 700);
  auto* box = GameObject::Find("RedBox")->GetComponent<MeshRenderer>();
  box->blobShadow = false;
  RgbaImage without = Frame();
  box->blobShadow = true;
  RgbaImage with = Frame();
  // The ground right below the box, seen just under its bottom edge.
  Vector3 below = Camera::main()->WorldToScreenPoint({0, 0, -0.2f});
  const int x = static_cast<int>(below.x), y = 719 - static_cast<int>(below.y);
  EXPECT_TRUE(Near(without.At(x, y), ground, 0.03f));
  EXPECT_LT(with.At(x, y).g, without.At(x, y).g - 0.1f);
}

TEST_F(CheckScene, TransparentMeshesBlendOverWhatIsBehind) {
  GameObject* glass = GameObject::Create("Glass");
  glass->transform()->SetPosition({0, 1, -2});
  auto* r = glass->AddComponent<MeshRenderer>();
  r->SetMesh("sphere");
  r->color = Color(0, 0, 1, 0.5f);
  r->lit = false;
  r->transparent = true;
  const Color c = Frame().At(640, 360);
  EXPECT_TRUE(Near(c, Color(0.5f, 0, 0.5f), 0.05f)) << "half blue over the red box";
}

TEST_F(CheckScene, LitFacesTurnedFromTheSunAreDarker) {
  auto* box = GameObject::Find("RedBox")->GetComponent<MeshRenderer>();
  box->lit = true;
  box->color = Color(0.5f, 0.5f, 0.5f);
  box->transform()->SetEulerAngles({0, 45, 0});
  RgbaImage img = Frame();
  // Two faces meet at the middle: the sun comes from the front-left.
  const Color left = img.At(600, 360), right = img.At(680, 360);
  EXPECT_GT(left.r, 0.1f);
  EXPECT_GT(right.r, 0.1f);
  EXPECT_GT(std::abs(left.r - right.r), 0.05f) << left << " and " << right;
}

TEST_F(CheckScene, OnlyMeshesWhollyOutOfViewAreLeftOut) {
  auto place = [](const char* name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh("box");
    r->color = Color::green();
    r->lit = false;
  };
  // The right edge of the view is 6.16 across at this distance: this box's centre is past
  // it, its left part in view.
  place("AtTheEdge", {6.3f, 1, 0});
  place("FarLeft", {-9, 1, 0});
  RgbaImage img = Frame();
  EXPECT_EQ(renderer->lastFrameStats().meshesCulled, 1);
  EXPECT_EQ(renderer->lastFrameStats().meshDraws, 3);
  EXPECT_TRUE(Near(img.At(1275, 360), Color::green()));
  EXPECT_FALSE(Near(img.At(4, 360), Color::green()));
}

// A picture of four colours in two rows on the unlit white box: each quarter of the face
// the camera sees shows one. Mirrored left to right, the box still shows its outside, with
// the picture mirrored.
TEST_F(CheckScene, TexturedMeshesShowTheirPictureAndMirroredOnesTheirOutside) {
  auto* box = GameObject::Find("RedBox")->GetComponent<MeshRenderer>();
  box->color = Color::white();
  box->lit = false;
  const Color colours[4] = {Color::green(), Color::blue(), Color(1, 1, 0), Color(1, 0, 1)};
  std::vector<std::uint8_t> rgba;
  for (const Color& c : colours)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                             static_cast<std::uint8_t>(c.b * 255), 255});
  box->texture = AssetRef<Sprite>("Quarters", std::make_shared<Sprite>(2, 2, rgba));
  // Halfway from the centre of the near face (1.6 across) towards its corners: the middle of
  // each quarter.
  auto at = [&](const RgbaImage& img, float dx, float dy) {
    const Vector3 p = Camera::main()->WorldToScreenPoint(box->transform()->position() + Vector3(dx, dy, -0.8f));
    return img.At(static_cast<int>(p.x), 719 - static_cast<int>(p.y));
  };
  const RgbaImage plain = Frame();
  std::vector<Color> seen;
  for (float dx : {-0.4f, 0.4f})
    for (float dy : {-0.4f, 0.4f}) {
      const Color c = at(plain, dx, dy);
      EXPECT_EQ(std::count_if(std::begin(colours), std::end(colours), [&](Color k) { return Near(c, k); }), 1)
          << c << " at " << dx << ", " << dy;
      for (const Color& other : seen) EXPECT_FALSE(Near(c, other)) << "two quarters alike";
      seen.push_back(c);
    }

  const Vector3 s = box->transform()->localScale();
  box->transform()->SetLocalScale({-s.x, s.y, s.z});
  const RgbaImage mirrored = Frame();
  for (float dx : {-0.4f, 0.4f})
    for (float dy : {-0.4f, 0.4f})
      EXPECT_TRUE(Near(at(mirrored, dx, dy), at(plain, -dx, dy))) << "at " << dx << ", " << dy;
}

TEST_F(CheckScene, TheKeyHelpNamesTheScreensKeysInACornerClearOfItsButtons) {
  EXPECT_EQ(CountPixels(Frame(), 0, 690, 1280, 720, IsWhite), 0) << "no key does anything here: no help";

  GameObject* canvas = GameObject::Find("Canvas");
  auto button = [&](const char* name, Vector2 corner, Vector2 size) {
    GameObject* go = testing_support::CornerWidget(canvas, name, corner, size)->gameObject();
    go->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    return go->AddComponent<Button>();
  };
  button("btnBack", {540, 300}, {200, 100})->key = "Back";
  RgbaImage img = Frame();
  EXPECT_GT(CountPixels(img, 0, 690, 200, 720, IsWhite), 20) << "\"Esc back\" in the bottom-left corner";

  // A button in that corner sends the help to the next free one.
  button("btnPrivacy", {20, 10}, {160, 40});
  img = Frame();
  EXPECT_EQ(CountPixels(img, 0, 690, 200, 720, IsWhite), 0);
  EXPECT_GT(CountPixels(img, 1080, 690, 1280, 720, IsWhite), 20);
}

TEST(Screenshot, TheGameWritesTheFrameItWasAskedFor) {
  testing_support::TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  const std::string command = std::string("'") + ARENA_BINARY + "' --assets '" + ARENA_SOURCE_DIR +
                              "/tests/gl/assets' --data-dir '" + dir.path().string() + "' --screenshot '" + shot +
                              "' --frames 3 > '" + (dir.path() / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(std::filesystem::exists(shot));
  auto png = Sprite::Decode(AssetStore::ReadFile(shot), shot);
  ASSERT_EQ(png->width(), 1280);
  ASSERT_EQ(png->height(), 720);
  auto at = [&](int x, int y) {
    const auto* p = &png->pixels()[(static_cast<size_t>(y) * 1280 + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
  };
  EXPECT_TRUE(Near(at(640, 360), Color::red()));
  EXPECT_TRUE(Near(at(40, 40), Color::blue()));
  const std::string log = AssetStore::ReadFile((dir.path() / "log.txt").string());
  EXPECT_NE(log.find("Screenshot of frame 3 written to"), std::string::npos) << log;
  EXPECT_NE(log.find("arena ran 3 frames"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(Screenshot, ADriveTakesPicturesOnTheWayAndTheLastAtItsEnd) {
  testing_support::TempDir dir;
  const std::string first = (dir.path() / "first.png").string(), last = (dir.path() / "last.png").string();
  dir.Write("shots.drive", "wait-frames 2\nscreenshot " + first + "\nwait-frames 3\n");
  const std::string command = std::string("'") + ARENA_BINARY + "' --assets '" + ARENA_SOURCE_DIR +
                              "/tests/gl/assets' --data-dir '" + dir.path().string() + "' --drive '" +
                              (dir.path() / "shots.drive").string() + "' --screenshot '" + last + "' > '" +
                              (dir.path() / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string log = AssetStore::ReadFile((dir.path() / "log.txt").string());
  for (const std::string& shot : {first, last}) {
    ASSERT_TRUE(std::filesystem::exists(shot)) << log;
    auto png = Sprite::Decode(AssetStore::ReadFile(shot), shot);
    const auto* p = &png->pixels()[(static_cast<size_t>(360) * png->width() + 640) * 4];
    EXPECT_TRUE(Near(Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f), Color::red())) << shot;
  }
  EXPECT_NE(log.find("Drive: screenshot written to " + first), std::string::npos) << log;
  EXPECT_NE(log.find("Screenshot of the drive's last frame written to " + last), std::string::npos) << log;
  EXPECT_NE(log.find("arena ran 6 frames"), std::string::npos) << log;
}

}  // namespace
