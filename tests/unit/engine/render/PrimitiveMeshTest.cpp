#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RgbaImage.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

struct MeshCase {
  const char* name;
  Vector3 min, max;
  // Convex meshes: every face looks away from the centre.
  bool convex;
};

class PrimitiveMeshes : public testing::TestWithParam<MeshCase> {};

// Round meshes come with coarser cuts of the same shape: each cut is checked.
TEST_P(PrimitiveMeshes, HaveTheirSizeAndFaceOutwardsClockwise) {
  const MeshCase& c = GetParam();
  ASSERT_NE(FindPrimitiveMesh(c.name), nullptr);
  int cut = 0;
  for (const Mesh* mesh = FindPrimitiveMesh(c.name); mesh; mesh = mesh->coarser, ++cut) {
    SCOPED_TRACE(testing::Message() << c.name << " cut " << cut);
    const float eps = 1e-4f;
    EXPECT_NEAR(mesh->boundsMin.x, c.min.x, eps);
    EXPECT_NEAR(mesh->boundsMin.y, c.min.y, eps);
    EXPECT_NEAR(mesh->boundsMin.z, c.min.z, eps);
    EXPECT_NEAR(mesh->boundsMax.x, c.max.x, eps);
    EXPECT_NEAR(mesh->boundsMax.y, c.max.y, eps);
    EXPECT_NEAR(mesh->boundsMax.z, c.max.z, eps);
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->faces.size(), mesh->indices.size() / 3);
    for (const MeshVertex& v : mesh->vertices) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size());
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
      // Left-handed: clockwise seen from outside means the cross product points outwards.
      Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(face.magnitude(), 0.0f) << "degenerate triangle " << i / 3;
      Vector3 n = (a.normal + b.normal + d.normal).normalized();
      EXPECT_GT(Vector3::Dot(face.normalized(), n), 0.3f) << "triangle " << i / 3;
      if (c.convex) {
        Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
        EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
      }
      // The stored plane is the triangle's own, facing the same way.
      const FacePlane& plane = mesh->faces[i / 3];
      EXPECT_GT(Vector3::Dot(plane.outward.normalized(), face.normalized()), 0.999f) << "triangle " << i / 3;
      for (const MeshVertex* corner : {&a, &b, &d})
        EXPECT_NEAR(Vector3::Dot(plane.outward, corner->position), plane.offset, 1e-5f) << "triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllBuiltIns, PrimitiveMeshes,
                         testing::Values(MeshCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                         MeshCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                         MeshCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                         MeshCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                         MeshCase{"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                         MeshCase{"plane", {-5, 0, -5}, {5, 0, 5}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshNames, IgnoreLetterCaseAndRefuseOthers) {
  EXPECT_EQ(FindPrimitiveMesh("Box"), FindPrimitiveMesh("box"));
  EXPECT_EQ(FindPrimitiveMesh("CAPSULE"), FindPrimitiveMesh("capsule"));
  EXPECT_EQ(FindPrimitiveMesh("cube"), nullptr);
  EXPECT_EQ(FindPrimitiveMesh(""), nullptr);
}

// How far inside the sphere of radius 0.5 the mesh's surface dips at most: its flattest face.
float DeepestDip(const Mesh& mesh) {
  float nearest = 0.5f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    nearest = std::min(nearest, std::fabs(Vector3::Dot(n, a)));
  }
  return 0.5f - nearest;
}

TEST(PrimitiveMeshDetail, CoarserCutsServeOnlySizesWhereTheyLookTheSame) {
  const Mesh* sphere = FindPrimitiveMesh("sphere");
  ASSERT_NE(sphere->coarser, nullptr);
  EXPECT_EQ(&DetailFor(*sphere, 2000.0f), sphere) << "drawn large: the finest cut";
  const Mesh* coarsest = sphere;
  for (const Mesh* finer = sphere; finer->coarser; finer = finer->coarser) {
    const Mesh& coarse = *finer->coarser;
    const float limit = finer->coarserBelowRadiusPixels;
    EXPECT_LT(coarse.indices.size(), finer->indices.size());
    // Drawn just under its limit, the coarser sphere's surface stays within a pixel of round.
    EXPECT_LT(DeepestDip(coarse) / 0.5f * limit, 1.0f) << coarse.indices.size() / 3 << " triangles";
    EXPECT_EQ(&DetailFor(*sphere, limit), finer);
    EXPECT_EQ(&DetailFor(*finer, limit * 0.999f), &coarse);
    coarsest = &coarse;
  }
  EXPECT_EQ(&DetailFor(*sphere, 1.0f), coarsest);
  EXPECT_EQ(&DetailFor(*sphere, 0.0f), coarsest);
  // Flat shapes have a single cut.
  for (const char* flat : {"box", "plane"})
    EXPECT_EQ(&DetailFor(*FindPrimitiveMesh(flat), 1.0f), FindPrimitiveMesh(flat));
}

TEST(MeshRendererFile, ReadsItsMaterial) {
  testing_support::TestApp app;
  // A 2×1 picture: red then see-through green.
  RgbaImage png{2, 1, {255, 0, 0, 255, 0, 255, 0, 128}};
  std::filesystem::create_directories(app.dir().path() / "Textures");
  png.WritePng((app.dir().path() / "Textures" / "Stripe.png").string());
  app.AddAsset("Scenes/Yard.json", R"({"objects": [{"name": "Crate", "components": [
      {"type": "MeshRenderer", "mesh": "Box", "color": [0.5, 0.25, 1, 0.5], "texture": "Textures/Stripe",
       "lit": false, "transparent": true, "blobShadow": true}]}]})");
  app->scenes().LoadSceneNow("Yard");
  auto* r = GameObject::Find("Crate")->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh(), FindPrimitiveMesh("box"));
  EXPECT_EQ(r->color, Color(0.5f, 0.25f, 1, 0.5f));
  ASSERT_TRUE(r->texture);
  EXPECT_EQ(r->texture->width(), 2);
  EXPECT_EQ(r->texture->pixels()[7], 128);
  EXPECT_FALSE(r->lit);
  EXPECT_TRUE(r->transparent);
  EXPECT_TRUE(r->blobShadow);
  // A copy draws the same.
  auto* copy = Object::Instantiate(r->gameObject())->GetComponent<MeshRenderer>();
  EXPECT_EQ(copy->mesh(), r->mesh());
  EXPECT_EQ(copy->texture, r->texture);
}

TEST(MeshRendererFile, AnUnknownMeshNamesTheFileObjectAndTheKnownMeshes) {
  testing_support::TestApp app(
      testing_support::Files{{"Scenes/Bad.json", R"({"objects": [{"name": "Tower", "components": [
      {"type": "MeshRenderer", "mesh": "pyramid"}]}]})"}});
  try {
    app->scenes().LoadSceneNow("Bad");
    FAIL() << "the scene loaded";
  } catch (const AssetError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Tower"), std::string::npos) << what;
    EXPECT_NE(what.find("\"pyramid\""), std::string::npos) << what;
    EXPECT_NE(what.find("box, sphere, cylinder, capsule, plane, cone"), std::string::npos) << what;
  }
}

}  // namespace
