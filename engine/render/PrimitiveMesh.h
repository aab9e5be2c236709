#pragma once
// The built-in meshes fighters, buildings and effects are put together from, sized as the
// game's assets expect: box 1×1×1, sphere 1 across, cylinder and capsule 2 tall and 1
// across, cone 1 tall with a base 1 across, plane 10×10 facing up; all centred on the
// origin. Triangles wind clockwise seen from outside (left-handed space).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// The plane a triangle lies in: points p with Dot(outward, p) == offset; outward points the
// way the triangle faces (its length is twice the triangle's area).
struct FacePlane {
  Vector3 outward;
  float offset;
};

struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  // One per triangle, in the order of indices: what tells the faces a camera sees.
  std::vector<FacePlane> faces;
  // Axis-aligned bounds in the mesh's own space.
  Vector3 boundsMin;
  Vector3 boundsMax;
  // Round shapes: the same shape cut more coarsely, for when it is drawn with a radius under
  // coarserBelowRadiusPixels on screen, where the two outlines differ by under a pixel.
  const Mesh* coarser = nullptr;
  float coarserBelowRadiusPixels = 0.0f;
};

// The mesh for a name ("box", "Sphere", ...; letter case does not matter), or null.
const Mesh* FindPrimitiveMesh(std::string_view name);
// The cut of `mesh` to draw when its round part (radius 0.5 in its own space) is
// `radiusPixels` across on screen: the coarsest that looks the same at that size.
const Mesh& DetailFor(const Mesh& mesh, float radiusPixels);
// "box, sphere, cylinder, capsule, plane, cone"
std::string PrimitiveMeshNames();

}  // namespace engine
