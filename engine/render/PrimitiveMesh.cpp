#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// How finely round shapes are cut: segments around the vertical axis and stacks from pole to
// pole (even, so a capsule can split at its equator), finest first. Stacks span the same
// angle as segments, which for a given roundness takes the fewest triangles. Each coarser
// cut serves objects drawn small enough that its surface strays less than
// kOutlineTolerancePixels from the true one; the finest serves everything larger.
struct Detail {
  int segments, stacks;
};
constexpr Detail kDetails[] = {{20, 10}, {16, 8}, {12, 6}, {8, 4}};
constexpr float kOutlineTolerancePixels = 0.9f;

// How far inside the round surface of radius 1 a cut's flat faces reach at most. Round both
// ways (spheres, capsule ends), a face's centre lies inside by half a segment and half a
// stack; round one way (cylinders, cones), by half a segment.
float Stray(Detail d, bool roundBothWays) {
  const float across = std::cos(Mathf::PI / static_cast<float>(d.segments));
  const float along = roundBothWays ? std::cos(Mathf::PI / static_cast<float>(2 * d.stacks)) : 1.0f;
  return 1.0f - across * along;
}

class MeshBuilder {
 public:
  MeshBuilder(std::string name, Detail detail) : detail_(detail) { mesh_.name = std::move(name); }

  int segments() const { return detail_.segments; }
  int stacks() const { return detail_.stacks; }
  float SegmentAngle(int s) const { return static_cast<float>(s) / detail_.segments * 2.0f * Mathf::PI; }

  std::uint16_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back({p, n.normalized(), uv});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }
  // Winds the triangle clockwise as seen from the side its normals point to, whatever order
  // the generator listed the corners in.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& v = mesh_.vertices;
    Vector3 face = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (face.sqrMagnitude() < 1e-12f) return;  // a pole's sliver
    Vector3 n = v[a].normal + v[b].normal + v[c].normal;
    if (Vector3::Dot(face, n) < 0) {
      std::swap(b, c);
      face = -face;
    }
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    mesh_.faces.push_back({face, Vector3::Dot(face, v[a].position)});
  }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Connects two rings of segments() + 1 vertices (the seam is doubled for the texture).
  void Band(std::uint16_t ringA, std::uint16_t ringB) {
    for (int s = 0; s < detail_.segments; ++s)
      Quad(static_cast<std::uint16_t>(ringA + s), static_cast<std::uint16_t>(ringA + s + 1),
           static_cast<std::uint16_t>(ringB + s + 1), static_cast<std::uint16_t>(ringB + s));
  }
  // A flat disc facing up (ny = 1) or down (ny = -1) at height y.
  void Disc(float y, float radius, float ny) {
    std::uint16_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint16_t first = static_cast<std::uint16_t>(mesh_.vertices.size());
    for (int s = 0; s <= detail_.segments; ++s) {
      float a = SegmentAngle(s);
      Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
             {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < detail_.segments; ++s)
      Triangle(centre, static_cast<std::uint16_t>(first + s), static_cast<std::uint16_t>(first + s + 1));
  }

  Mesh Finish() {
    Vector3 lo = mesh_.vertices.front().position, hi = lo;
    for (const auto& v : mesh_.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    mesh_.boundsMin = lo;
    mesh_.boundsMax = hi;
    return std::move(mesh_);
  }

 private:
  Detail detail_;
  Mesh mesh_;
};

Vector3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

Mesh MakeBox() {
  MeshBuilder b("box", kDetails[0]);
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 n : normals) {
    // Two axes across the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = Vector3::Cross(n, u);
    Vector3 c = n * 0.5f;
    std::uint16_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    std::uint16_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    std::uint16_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    std::uint16_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Finish();
}

// Rings from the top pole down. `lift` moves the upper half up and the lower half down with
// the equator doubled between them (a capsule); zero gives a sphere. The normal of a point is
// its direction from the centre of its half, which at the poles is straight up or down.
Mesh MakeRoundedBody(const char* name, float lift, Detail detail) {
  MeshBuilder b(name, detail);
  const int stacks = b.stacks(), segments = b.segments();
  const float r = 0.5f;
  std::vector<std::uint16_t> rings;
  auto ring = [&](int stack, float offset) {
    float phi = static_cast<float>(stack) / stacks * Mathf::PI;
    float y = std::cos(phi) * r, rr = std::sin(phi) * r;
    for (int s = 0; s <= segments; ++s) {
      float a = b.SegmentAngle(s);
      std::uint16_t i = b.Vertex(Around(a, rr, y + offset), Around(a, rr, y),
                                 {static_cast<float>(s) / segments, 1.0f - static_cast<float>(stack) / stacks});
      if (s == 0) rings.push_back(i);
    }
  };
  for (int st = 0; st <= stacks; ++st) {
    if (lift > 0 && st == stacks / 2) {
      ring(st, lift);
      ring(st, -lift);
    } else {
      ring(st, st < stacks / 2 ? lift : -lift);
    }
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k) b.Band(rings[k], rings[k + 1]);
  return b.Finish();
}

Mesh MakeCylinder(Detail detail) {
  MeshBuilder b("cylinder", detail);
  const float r = 0.5f, h = 1.0f;
  const int segments = b.segments();
  std::uint16_t top = 0, bottom = 0;
  for (int s = 0; s <= segments; ++s) {
    float a = b.SegmentAngle(s);
    std::uint16_t i = b.Vertex(Around(a, r, h), Around(a, 1, 0), {static_cast<float>(s) / segments, 1});
    if (s == 0) top = i;
  }
  for (int s = 0; s <= segments; ++s) {
    float a = b.SegmentAngle(s);
    std::uint16_t i = b.Vertex(Around(a, r, -h), Around(a, 1, 0), {static_cast<float>(s) / segments, 0});
    if (s == 0) bottom = i;
  }
  b.Band(top, bottom);
  b.Disc(h, r, 1);
  b.Disc(-h, r, -1);
  return b.Finish();
}

Mesh MakeCone(Detail detail) {
  MeshBuilder b("cone", detail);
  const float r = 0.5f, h = 1.0f;
  const int segments = b.segments();
  // The side leans in: its normal tilts up by the slope's angle.
  const float slope = r / h;
  for (int s = 0; s < segments; ++s) {
    float a0 = b.SegmentAngle(s), a1 = b.SegmentAngle(s + 1), am = (a0 + a1) * 0.5f;
    auto n = [&](float a) { return Vector3(std::cos(a), slope, std::sin(a)); };
    std::uint16_t apex = b.Vertex({0, h * 0.5f, 0}, n(am), {0.5f, 1});
    std::uint16_t p0 = b.Vertex(Around(a0, r, -h * 0.5f), n(a0), {static_cast<float>(s) / segments, 0});
    std::uint16_t p1 = b.Vertex(Around(a1, r, -h * 0.5f), n(a1), {static_cast<float>(s + 1) / segments, 0});
    b.Triangle(apex, p0, p1);
  }
  b.Disc(-h * 0.5f, r, -1);
  return b.Finish();
}

Mesh MakePlane() {
  MeshBuilder b("plane", kDetails[0]);
  const Vector3 up{0, 1, 0};
  b.Quad(b.Vertex({-5, 0, -5}, up, {0, 0}), b.Vertex({5, 0, -5}, up, {1, 0}), b.Vertex({5, 0, 5}, up, {1, 1}),
         b.Vertex({-5, 0, 5}, up, {0, 1}));
  return b.Finish();
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The built-in meshes by name, each round one with its coarser cuts chained behind it.
class MeshLibrary {
 public:
  MeshLibrary() {
    named.emplace("box", MakeBox());
    AddRound("sphere", true, [](Detail d) { return MakeRoundedBody("sphere", 0.0f, d); });
    AddRound("cylinder", false, MakeCylinder);
    AddRound("capsule", true, [](Detail d) { return MakeRoundedBody("capsule", 0.5f, d); });
    named.emplace("plane", MakePlane());
    AddRound("cone", false, MakeCone);
  }
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  std::map<std::string, Mesh> named;

 private:
  template <typename Make>
  void AddRound(const std::string& name, bool roundBothWays, Make make) {
    Mesh* finer = &named.emplace(name, make(kDetails[0])).first->second;
    for (size_t d = 1; d < std::size(kDetails); ++d) {
      Mesh* coarse = &coarser_.emplace_back(make(kDetails[d]));
      finer->coarser = coarse;
      finer->coarserBelowRadiusPixels = kOutlineTolerancePixels / Stray(kDetails[d], roundBothWays);
      finer = coarse;
    }
  }

  std::deque<Mesh> coarser_;  // a deque, so the chains' pointers stay put as it grows
};

const MeshLibrary& Library() {
  static const MeshLibrary library;
  return library;
}

}  // namespace

const Mesh* FindPrimitiveMesh(std::string_view name) {
  const auto& named = Library().named;
  auto it = named.find(Lower(name));
  return it == named.end() ? nullptr : &it->second;
}

std::string PrimitiveMeshNames() { return "box, sphere, cylinder, capsule, plane, cone"; }

const Mesh& DetailFor(const Mesh& mesh, float radiusPixels) {
  const Mesh* m = &mesh;
  while (m->coarser && radiusPixels < m->coarserBelowRadiusPixels) m = m->coarser;
  return *m;
}

}  // namespace engine
