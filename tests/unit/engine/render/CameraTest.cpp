#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

Camera* MakeCamera(Vector3 position, Vector3 euler, const std::string& name = "Camera") {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(euler);
  return go->AddComponent<Camera>();
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraMaths, PointStraightAheadIsTheViewportCentreAtItsDistance) {
  testing_support::TestApp app;
  Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0});  // looking along +X
  ExpectNear(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10.0f});
  // Behind the camera the depth says so.
  EXPECT_LT(cam->WorldToViewportPoint({-5, 2, 3}).z, 0.0f);
}

TEST(CameraMaths, ViewportPointsFollowThePerspectiveMatrix) {
  testing_support::TestApp app;
  Camera* cam = MakeCamera({0, 3, -8}, {25, -40, 0});
  cam->fieldOfView = 50;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 200;
  const float aspect = 1280.0f / 720.0f;
  const Matrix4x4 proj = Matrix4x4::Perspective(50, aspect, 0.5f, 200);
  const Vector3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 7}, {1, 6, -2}};
  for (Vector3 p : points) {
    SCOPED_TRACE(testing::Message() << p);
    Vector3 view = cam->transform()->InverseTransformPoint(p);
    Vector4 clip = proj * Vector4{view.x, view.y, view.z, 1};
    Vector3 expected{(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, view.z};
    ExpectNear(cam->WorldToViewportPoint(p), expected);
  }
}

TEST(CameraMaths, EdgesOfTheFieldOfViewAreTheViewportEdges) {
  testing_support::TestApp app;
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60;
  const float t = std::tan(30.0f * Mathf::Deg2Rad), aspect = 1280.0f / 720.0f, d = 10;
  struct Case {
    Vector3 world;
    Vector3 viewport;
  } cases[] = {
      {{0, t * d, d}, {0.5f, 1, d}},
      {{0, -t * d, d}, {0.5f, 0, d}},
      {{t * aspect * d, 0, d}, {1, 0.5f, d}},
      {{-t * aspect * d, t * d, d}, {0, 1, d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
  }
}

TEST(CameraMaths, FollowCameraSeesItsLookPointAtTheCentre) {
  // The match camera's pose: 6.5 from a point 2 above the fighter, 30 degrees down.
  testing_support::TestApp app;
  const Vector3 look{3, 2, 4};
  Quaternion rot = Quaternion::Euler(30, 0, 0);
  Camera* cam = MakeCamera(look + rot * Vector3(0, 0, -6.5f), {30, 0, 0});
  ExpectNear(cam->transform()->position(), {3, 2 + 3.25f, 4 - 5.6292f}, 1e-3f);
  ExpectNear(cam->WorldToViewportPoint(look), {0.5f, 0.5f, 6.5f});
  // The fighter's feet, below the look point, show below the centre.
  EXPECT_LT(cam->WorldToViewportPoint({3, 0, 4}).y, 0.5f);
}

TEST(CameraMaths, ScreenPointsScaleWithTheScreen) {
  testing_support::TestApp app;
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  const Vector3 p{1, 1, 5};
  Vector3 v = cam->WorldToViewportPoint(p);
  ExpectNear(cam->WorldToScreenPoint(p), {v.x * 1280, v.y * 720, 5}, 1e-2f);
  EventSystem::Current().SetScreenSize(800, 800);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  Vector3 s = cam->WorldToScreenPoint(p);
  ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
}

TEST(CameraMaths, RaysGoFromTheNearPlaneThroughThePoint) {
  testing_support::TestApp app;
  Camera* cam = MakeCamera({0, 5, 0}, {90, 0, 0});  // looking straight down
  Ray centre = cam->ScreenPointToRay({640, 360, 0});
  ExpectNear(centre.direction, {0, -1, 0});
  ExpectNear(centre.origin, {0, 5 - cam->nearClipPlane, 0});
  // Every point along a corner's ray shows in that corner.
  Ray corner = cam->ViewportPointToRay({1, 1, 0});
  for (float d : {1.0f, 3.0f}) {
    Vector3 v = cam->WorldToViewportPoint(corner.GetPoint(d));
    EXPECT_NEAR(v.x, 1, 1e-3f);
    EXPECT_NEAR(v.y, 1, 1e-3f);
  }
}

TEST(MainCamera, TheMarkedCameraElseTheTaggedOne) {
  testing_support::TestApp app;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* tagged = MakeCamera({}, {}, "Tagged");
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged, unmarked camera is not the main one";
  tagged->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  Camera* marked = MakeCamera({}, {}, "Marked");
  marked->isMain = true;
  EXPECT_EQ(Camera::main(), marked);
  marked->SetEnabled(false);
  EXPECT_EQ(Camera::main(), tagged) << "a disabled camera is not looked at";
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(MainCamera, MarkedInASceneFile) {
  testing_support::TestApp app(testing_support::Files{{"Scenes/Arena.json", R"({"objects": [
      {"name": "Side", "components": [{"type": "Camera"}]},
      {"name": "Match", "position": [0, 4, -7], "components": [
        {"type": "Camera", "main": true, "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 300,
         "backgroundColor": "#336699"}]}]})"}});
  app->scenes().LoadSceneNow("Arena");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject()->name(), "Match");
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 300);
  EXPECT_NEAR(cam->backgroundColor.b, 0.6f, 1e-3f);
}

}  // namespace
