#pragma once
// Small meshes drawn together. Each object's vertices are moved into the world and lit here,
// on the CPU, so that a frame's objects of one material reach the GPU as a single draw, and
// the faces turned away from the camera are left out before the GPU sees them. A software
// rasteriser (Mesa's, on servers and in tests) spends far more on every draw, instance and
// triangle it is handed than moving a few hundred vertices costs us.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

struct BatchVertex {
  Vector3 position;  // in the world
  Vector2 uv;
  Color color;  // the material's colour, lit already (it may pass 1 where the light is strong)
};

class MeshBatch {
 public:
  // Adds the faces of `mesh` placed by `model` that are turned towards `eye` (a point in the
  // world), each wound clockwise as seen from the eye, so that back-face culling keeps them
  // even where the model mirrors. A lit mesh takes the ambient light plus the sun's share by
  // each vertex's world normal. `uvOffset` is added to the texture coordinates.
  void Add(const Mesh& mesh, const Matrix4x4& model, Vector3 eye, Color color, bool lit, const Light::Setting& light,
           Vector2 uvOffset = {});

  bool empty() const { return indices_.empty(); }
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  const std::vector<BatchVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  // Where each vertex of the mesh being added went in vertices_, if it has yet.
  std::vector<std::uint32_t> placed_;
};

}  // namespace engine
