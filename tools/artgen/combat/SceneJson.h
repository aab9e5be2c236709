#pragma once
// Small builders for the object trees of templates and scenes (the format the engine's object
// builder reads), so the fighters and the arena read as what they are rather than as JSON.
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace combatgen {

using Json = nlohmann::ordered_json;

// Three decimals are plenty for poses and colours and keep the files readable.
inline double Round(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

struct Vec {
  double x = 0, y = 0, z = 0;
  Json ToJson() const { return Json::array({Round(x), Round(y), Round(z)}); }
  Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
};

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
  Json ToJson() const { return Json::array({Round(r), Round(g), Round(b), Round(a)}); }
  Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Towards white by t (0..1).
  Rgba Lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
  Rgba Darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
};

// How a mesh is drawn: the renderer's material fields.
struct Look {
  Rgba color;
  std::string texture;  // resource path, or none
  bool lit = true;
  bool transparent = false;
  bool blobShadow = false;

  static Look Solid(Rgba c) { return {c, {}}; }
  // Effects: blended and unlit, so they glow the same from every side.
  static Look Glow(Rgba c, std::string texture = {}) { return {c, std::move(texture), false, true}; }
  // Unlit but opaque: eyes, visors, energy blades.
  static Look Bright(Rgba c) { return {c, {}, false}; }
  Look Textured(std::string path) const {
    Look l = *this;
    l.texture = std::move(path);
    return l;
  }
  Look Shadowed() const {
    Look l = *this;
    l.blobShadow = true;
    return l;
  }
};

inline Json MeshRenderer(const std::string& mesh, const Look& look) {
  Json c = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", look.color.ToJson()}};
  if (!look.texture.empty()) c["texture"] = look.texture;
  if (!look.lit) c["lit"] = false;
  if (look.transparent) c["transparent"] = true;
  if (look.blobShadow) c["blobShadow"] = true;
  return c;
}

// One object of the tree.
class Obj {
 public:
  explicit Obj(const std::string& name) { j_["name"] = name; }
  static Obj FromJson(Json j) {
    Obj o("");
    o.j_ = std::move(j);
    return o;
  }

  Obj& At(Vec p) {
    if (p.x != 0 || p.y != 0 || p.z != 0) j_["position"] = p.ToJson();
    return *this;
  }
  Obj& Turn(Vec eulerDegrees) {
    if (eulerDegrees.x != 0 || eulerDegrees.y != 0 || eulerDegrees.z != 0) j_["rotation"] = eulerDegrees.ToJson();
    return *this;
  }
  Obj& Size(Vec s) {
    if (s.x != 1 || s.y != 1 || s.z != 1) j_["scale"] = s.ToJson();
    return *this;
  }
  Obj& Inactive() {
    j_["active"] = false;
    return *this;
  }
  Obj& Layer(int layer) {
    j_["layer"] = layer;
    return *this;
  }
  Obj& Add(Json component) {
    j_["components"].push_back(std::move(component));
    return *this;
  }
  Obj& Mesh(const std::string& mesh, const Look& look) { return Add(MeshRenderer(mesh, look)); }
  Obj& Child(const Obj& child) {
    j_["children"].push_back(child.j_);
    return *this;
  }
  const Json& json() const { return j_; }

 private:
  Json j_;
};

// A mesh in one object: the usual leaf of a model.
inline Obj Part(const std::string& name, const std::string& mesh, const Look& look, Vec at, Vec size, Vec turn = {}) {
  Obj o(name);
  o.At(at).Turn(turn).Size(size).Mesh(mesh, look);
  return o;
}

// Writes a document the way people read it: small arrays and objects on one line.
void WriteJsonFile(const std::filesystem::path& file, const Json& doc);

}  // namespace combatgen
