#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 16;  // around the vertical axis
constexpr int kStacks = 12;    // from pole to pole

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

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
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Connects two rings of kSegments + 1 vertices (the seam is doubled for the texture).
  void Band(std::uint16_t ringA, std::uint16_t ringB) {
    for (int s = 0; s < kSegments; ++s)
      Quad(static_cast<std::uint16_t>(ringA + s), static_cast<std::uint16_t>(ringA + s + 1),
           static_cast<std::uint16_t>(ringB + s + 1), static_cast<std::uint16_t>(ringB + s));
  }
  // A flat disc facing up (ny = 1) or down (ny = -1) at height y.
  void Disc(float y, float radius, float ny) {
    std::uint16_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint16_t first = static_cast<std::uint16_t>(mesh_.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      float a = static_cast<float>(s) / kSegments * 2.0f * Mathf::PI;
      Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
             {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < kSegments; ++s)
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
  Mesh mesh_;
};

Vector3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
float SegmentAngle(int s) { return static_cast<float>(s) / kSegments * 2.0f * Mathf::PI; }

Mesh MakeBox() {
  MeshBuilder b("box");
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
Mesh MakeRoundedBody(const char* name, float lift) {
  MeshBuilder b(name);
  const float r = 0.5f;
  std::vector<std::uint16_t> rings;
  auto ring = [&](int stack, float offset) {
    float phi = static_cast<float>(stack) / kStacks * Mathf::PI;
    float y = std::cos(phi) * r, rr = std::sin(phi) * r;
    for (int s = 0; s <= kSegments; ++s) {
      float a = SegmentAngle(s);
      std::uint16_t i = b.Vertex(Around(a, rr, y + offset), Around(a, rr, y),
                                 {static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(stack) / kStacks});
      if (s == 0) rings.push_back(i);
    }
  };
  for (int st = 0; st <= kStacks; ++st) {
    if (lift > 0 && st == kStacks / 2) {
      ring(st, lift);
      ring(st, -lift);
    } else {
      ring(st, st < kStacks / 2 ? lift : -lift);
    }
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k) b.Band(rings[k], rings[k + 1]);
  return b.Finish();
}

Mesh MakeCylinder() {
  MeshBuilder b("cylinder");
  const float r = 0.5f, h = 1.0f;
  std::uint16_t top = 0, bottom = 0;
  for (int s = 0; s <= kSegments; ++s) {
    float a = SegmentAngle(s);
    std::uint16_t i = b.Vertex(Around(a, r, h), Around(a, 1, 0), {static_cast<float>(s) / kSegments, 1});
    if (s == 0) top = i;
  }
  for (int s = 0; s <= kSegments; ++s) {
    float a = SegmentAngle(s);
    std::uint16_t i = b.Vertex(Around(a, r, -h), Around(a, 1, 0), {static_cast<float>(s) / kSegments, 0});
    if (s == 0) bottom = i;
  }
  b.Band(top, bottom);
  b.Disc(h, r, 1);
  b.Disc(-h, r, -1);
  return b.Finish();
}

Mesh MakeCone() {
  MeshBuilder b("cone");
  const float r = 0.5f, h = 1.0f;
  // The side leans in: its normal tilts up by the slope's angle.
  const float slope = r / h;
  for (int s = 0; s < kSegments; ++s) {
    float a0 = SegmentAngle(s), a1 = SegmentAngle(s + 1), am = (a0 + a1) * 0.5f;
    auto n = [&](float a) { return Vector3(std::cos(a), slope, std::sin(a)); };
    std::uint16_t apex = b.Vertex({0, h * 0.5f, 0}, n(am), {0.5f, 1});
    std::uint16_t p0 = b.Vertex(Around(a0, r, -h * 0.5f), n(a0), {static_cast<float>(s) / kSegments, 0});
    std::uint16_t p1 = b.Vertex(Around(a1, r, -h * 0.5f), n(a1), {static_cast<float>(s + 1) / kSegments, 0});
    b.Triangle(apex, p0, p1);
  }
  b.Disc(-h * 0.5f, r, -1);
  return b.Finish();
}

Mesh MakePlane() {
  MeshBuilder b("plane");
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

const std::map<std::string, Mesh>& Library() {
  static const std::map<std::string, Mesh> meshes = [] {
    std::map<std::string, Mesh> m;
    m.emplace("box", MakeBox());
    m.emplace("sphere", MakeRoundedBody("sphere", 0.0f));
    m.emplace("cylinder", MakeCylinder());
    m.emplace("capsule", MakeRoundedBody("capsule", 0.5f));
    m.emplace("plane", MakePlane());
    m.emplace("cone", MakeCone());
    return m;
  }();
  return meshes;
}

}  // namespace

const Mesh* FindPrimitiveMesh(std::string_view name) {
  const auto& lib = Library();
  auto it = lib.find(Lower(name));
  return it == lib.end() ? nullptr : &it->second;
}

std::string PrimitiveMeshNames() { return "box, sphere, cylinder, capsule, plane, cone"; }

}  // namespace engine
