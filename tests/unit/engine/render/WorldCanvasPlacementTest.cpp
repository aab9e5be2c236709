#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldCanvasPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

Camera* PlacementCamera(Vector3 position, Vector3 euler) {
  GameObject* go = GameObject::Create("Main Camera");
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(euler);
  auto* cam = go->AddComponent<Camera>();
  cam->isMain = true;
  return cam;
}

Canvas* WorldCanvasAt(const std::string& name, Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->renderMode = Canvas::RenderMode::WorldSpace;
  go->transform()->SetPosition(position);
  return c;
}

TEST(WorldCanvasPlacement, ShowsAPointWhereTheCameraSeesItAndHidesItOffTheView) {
  testing_support::TestApp app;
  // At the origin looking along +Z: 60 degrees high, 1280 x 720.
  Camera* cam = PlacementCamera({0, 0, 0}, {0, 0, 0});
  const float halfHeight = std::tan(30.0f * Mathf::Deg2Rad), halfWidth = halfHeight * 1280.0f / 720.0f;
  struct Case {
    const char* what;
    Vector3 world;
    std::optional<Vector2> screen;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, Vector2(640, 360)},
      {"up and to the right", {halfWidth * 5, halfHeight * 5, 10}, Vector2(960, 540)},
      {"just inside the left edge", {-halfWidth * 9.99f, 0, 10}, Vector2(0.64f, 360)},
      {"just past the left edge", {-halfWidth * 10.01f, 0, 10}, std::nullopt},
      {"above the top edge", {0, halfHeight * 12, 10}, std::nullopt},
      {"below the bottom edge", {0, -halfHeight * 12, 10}, std::nullopt},
      {"behind the camera", {0, 0, -10}, std::nullopt},
      // Behind and off-centre, where the perspective division would flip it onto the screen.
      {"behind and aside", {halfWidth * 5, 0, -10}, std::nullopt},
      {"in the camera's own plane", {1, 1, 0}, std::nullopt},
      {"nearer than the near plane", {0, 0, 0.2f}, std::nullopt},
      {"beyond the far plane", {0, 0, 1001}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto spot = WorldCanvasPlacement::Project(*cam, c.world, {1280, 720});
    ASSERT_EQ(spot.has_value(), c.screen.has_value());
    if (!spot) continue;
    EXPECT_NEAR(spot->screenPoint.x, c.screen->x, 0.05f);
    EXPECT_NEAR(spot->screenPoint.y, c.screen->y, 0.05f);
    EXPECT_NEAR(spot->depth, c.world.z, 1e-4f);
  }
}

TEST(WorldCanvasPlacement, AgreesWithTheCameraOnATurnedViewAndScalesToTheDrawnScreen) {
  testing_support::TestApp app;
  Camera* cam = PlacementCamera({0, 5.25f, -5.6f}, {40, 20, 0});
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 3.5f, 4), Vector3(-3, 1, 6)}) {
    SCOPED_TRACE(testing::Message() << p);
    const Vector3 expected = cam->WorldToScreenPoint(p);
    auto spot = WorldCanvasPlacement::Project(*cam, p, {1280, 720});
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->screenPoint.x, expected.x, 0.01f);
    EXPECT_NEAR(spot->screenPoint.y, expected.y, 0.01f);
    EXPECT_NEAR(spot->depth, expected.z, 1e-4f);
    // A frame buffer of another size: the same place of the view.
    auto half = WorldCanvasPlacement::Project(*cam, p, {640, 360});
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->screenPoint.x, expected.x / 2, 0.01f);
    EXPECT_NEAR(half->screenPoint.y, expected.y / 2, 0.01f);
  }
}

TEST(WorldCanvasPlacement, PlacesTheSeenCanvasesFarToNear) {
  testing_support::TestApp app;
  Camera* cam = PlacementCamera({0, 0, 0}, {0, 0, 0});
  Canvas* near = WorldCanvasAt("Near", {1, 0, 5});
  Canvas* far = WorldCanvasAt("Far", {-1, 0, 15});
  WorldCanvasAt("Behind", {0, 0, -5});
  Canvas* middle = WorldCanvasAt("Middle", {0, 1, 10});
  Canvas* besideMiddle = WorldCanvasAt("BesideMiddle", {0, -1, 10});
  std::vector<Canvas*> order;
  for (const auto& p : WorldCanvasPlacement::Place(*cam, EventSystem::Current().WorldCanvases(), {1280, 720}))
    order.push_back(p.canvas);
  EXPECT_EQ(order, (std::vector<Canvas*>{far, middle, besideMiddle, near}));
}

}  // namespace
