#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshBatch.h"
#include "engine/render/PrimitiveMesh.h"

using namespace engine;

namespace {

Light::Setting Sun() {
  Light::Setting light;
  light.direction = {0, -1, 0};  // straight down
  light.color = Color(0.5f, 0.5f, 0.5f, 1);
  light.ambient = Color(0.25f, 0.25f, 0.25f, 1);
  return light;
}

// Each kept triangle, wound as the batch gives it, must face the eye the way the GPU's
// back-face culling keeps: clockwise seen from the eye, so its cross product (left-handed)
// points towards the eye.
void ExpectAllFaceTheEye(const MeshBatch& batch, Vector3 eye) {
  const auto& v = batch.vertices();
  const auto& idx = batch.indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), eye - a), 0.0f) << "triangle " << i / 3;
  }
}

struct CullCase {
  const char* what;
  Vector3 eye;
  Vector3 scale;
  size_t triangles;
};

class MeshBatchCulling : public testing::TestWithParam<CullCase> {};

TEST_P(MeshBatchCulling, KeepsTheFacesTurnedToTheEyeWoundForTheGpu) {
  const CullCase& c = GetParam();
  MeshBatch batch;
  const Matrix4x4 model = Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), c.scale);
  batch.Add(*FindPrimitiveMesh("box"), model, c.eye, Color::white(), false, Sun());
  EXPECT_EQ(batch.indices().size(), c.triangles * 3);
  // Only the corners of kept faces are moved into the batch.
  EXPECT_EQ(batch.vertices().size(), c.triangles * 2);
  ExpectAllFaceTheEye(batch, c.eye);
}

INSTANTIATE_TEST_SUITE_P(Box, MeshBatchCulling,
                         testing::Values(CullCase{"InFront", {0, 0, -10}, {1, 1, 1}, 2},
                                         CullCase{"AtACorner", {5, 5, -5}, {1, 1, 1}, 6},
                                         CullCase{"Mirrored", {0, 0, -10}, {-1, 1, 1}, 2},
                                         CullCase{"MirroredAtACorner", {5, 5, -5}, {1, -2, 1}, 6}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MeshBatch, LightsEachVertexByItsWorldNormal) {
  const Color paint(0.8f, 0.4f, 1.0f, 0.5f);
  // Squashed to a quarter of its height, a sphere's normals tilt towards its poles, as the
  // surface of the flat ellipsoid does: light by the inverse transpose of the model.
  MeshBatch batch;
  batch.Add(*FindPrimitiveMesh("sphere"), Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {1, 0.25f, 1}), {0, 10, 0},
            paint, true, Sun());
  ASSERT_FALSE(batch.empty());
  for (const BatchVertex& v : batch.vertices()) {
    const Vector3 onSphere{v.position.x, v.position.y / 0.25f, v.position.z};
    const Vector3 normal = Vector3(onSphere.x, onSphere.y * 4.0f, onSphere.z).normalized();
    const float diffuse = std::max(normal.y, 0.0f);  // the sun shines straight down
    EXPECT_NEAR(v.color.r, 0.8f * (0.25f + 0.5f * diffuse), 1e-4f) << "at y " << v.position.y;
    EXPECT_NEAR(v.color.b, 1.0f * (0.25f + 0.5f * diffuse), 1e-4f) << "at y " << v.position.y;
    EXPECT_FLOAT_EQ(v.color.a, 0.5f) << "alpha is left alone";
  }
  // Unlit keeps its paint.
  MeshBatch unlit;
  unlit.Add(*FindPrimitiveMesh("sphere"), Matrix4x4::identity(), {0, 10, 0}, paint, false, Sun());
  ASSERT_FALSE(unlit.empty());
  for (const BatchVertex& v : unlit.vertices()) EXPECT_EQ(v.color, paint);
}

TEST(MeshBatch, AppendsMeshesAfterOneAnotherAndEmptiesOnClear) {
  MeshBatch batch;
  const Vector3 eye{0, 0, -10};
  batch.Add(*FindPrimitiveMesh("box"), Matrix4x4::identity(), eye, Color::white(), false, Sun());
  batch.Add(*FindPrimitiveMesh("box"), Matrix4x4::TRS({0, 0, 3}, Quaternion::identity(), {1, 1, 1}), eye, Color::red(),
            false, Sun());
  ASSERT_EQ(batch.indices().size(), 12u);
  // The second box, straight behind the first, shows its front alone, with vertices of its
  // own three units further and red.
  for (size_t i = 6; i < 12; ++i) {
    const BatchVertex& v = batch.vertices()[batch.indices()[i]];
    EXPECT_GE(batch.indices()[i], 4u);
    EXPECT_NEAR(v.position.z, 2.5f, 1e-5f);
    EXPECT_EQ(v.color, Color::red());
  }
  batch.clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.vertices().empty());
}

}  // namespace
