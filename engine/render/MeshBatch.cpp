#include "engine/render/MeshBatch.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr std::uint32_t kNotPlaced = std::numeric_limits<std::uint32_t>::max();

// A model whose upper 3×3 has a negative determinant mirrors, which turns the faces'
// winding around.
bool Mirrors(const Matrix4x4& m) {
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return det < 0;
}

}  // namespace

void MeshBatch::Add(const Mesh& mesh, const Matrix4x4& model, Vector3 eye, Color color, bool lit,
                    const Light::Setting& light, Vector2 uvOffset) {
  const Matrix4x4 inverse = model.inverse();
  // Whether a face is turned towards the eye is the same question in the mesh's own space,
  // where it costs a dot product and only the vertices of kept faces need moving.
  const Vector3 localEye = inverse.MultiplyPoint3x4(eye);
  // Mirrored, a face would wind the other way round on screen and the GPU would cull it as
  // turned away: its corners are given in the other order.
  const bool mirrors = Mirrors(model);
  // Normals go through the inverse transpose of the model's upper 3×3, so a squashed sphere
  // still faces the light where its surface does.
  float normalRows[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) normalRows[r][c] = inverse.at(c, r);
  const Vector3 toLight = -light.direction;
  placed_.assign(mesh.vertices.size(), kNotPlaced);
  auto place = [&](std::uint16_t i) {
    if (placed_[i] != kNotPlaced) return placed_[i];
    const MeshVertex& v = mesh.vertices[i];
    Color c = color;
    if (lit) {
      const Vector3 n{normalRows[0][0] * v.normal.x + normalRows[0][1] * v.normal.y + normalRows[0][2] * v.normal.z,
                      normalRows[1][0] * v.normal.x + normalRows[1][1] * v.normal.y + normalRows[1][2] * v.normal.z,
                      normalRows[2][0] * v.normal.x + normalRows[2][1] * v.normal.y + normalRows[2][2] * v.normal.z};
      const float length = n.magnitude();
      const float diffuse = length > 0 ? std::max(Vector3::Dot(n, toLight) / length, 0.0f) : 0.0f;
      c.r *= light.ambient.r + light.color.r * diffuse;
      c.g *= light.ambient.g + light.color.g * diffuse;
      c.b *= light.ambient.b + light.color.b * diffuse;
    }
    placed_[i] = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({model.MultiplyPoint3x4(v.position), v.uv + uvOffset, c});
    return placed_[i];
  };
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const FacePlane& face = mesh.faces[f];
    // Seen edge-on the GPU decides; only faces clearly turned away are left out.
    if (Vector3::Dot(face.outward, localEye) < face.offset) continue;
    const std::uint16_t* corner = &mesh.indices[f * 3];
    const std::uint32_t a = place(corner[0]), b = place(corner[1]), c = place(corner[2]);
    if (mirrors)
      indices_.insert(indices_.end(), {a, c, b});
    else
      indices_.insert(indices_.end(), {a, b, c});
  }
}

}  // namespace engine
