/*
 * Assembles breakable models and supplies small helpers that turn plain values into collider JSON,
 * curve keys and one-state controllers. A Breakable keeps two versions of every piece, one to fly
 * off and one for the intact model, and Into places both under a root. Pieces, their parts and the
 * whole's collider must therefore be added before Into is called.
 */
#include "WorldKit.h"

namespace combatgen::world {

// Both versions share a name and a spot; they stay apart because one sits directly under the root
// and the other under the whole.
Breakable::Piece::Piece(const std::string& name, Vec at) : flying_(name), whole_(name) {
  flying_.At(at).Inactive();
  whole_.At(at);
}

Breakable::Piece& Breakable::Piece::Add(const Obj& part) {
  flying_.Child(part);
  whole_.Child(part);
  return *this;
}

Breakable::Piece& Breakable::Piece::WholeOnly(const Obj& part) {
  whole_.Child(part);
  return *this;
}

Breakable::Piece& Breakable::AddPiece(const std::string& name, Vec at) {
  pieces_.push_back(Piece(name, at));
  return pieces_.back();
}

// Works on a copy of `whole_`, so a second call does not add the pieces to it twice.
void Breakable::Into(Obj& root) const {
  Obj whole = whole_;
  for (const Piece& p : pieces_) {
    root.Child(p.flying_);
    whole.Child(p.whole_);
  }
  root.Child(whole);
}

Json BoxCollider(Vec size, Vec center) {
  Json c = {{"type", "BoxCollider"}, {"size", size.ToJson()}};
  // A centre at the origin is left out of the JSON.
  if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = center.ToJson();
  return c;
}

Json CapsuleCollider(double radius, double height, Vec center) {
  return {{"type", "CapsuleCollider"}, {"center", center.ToJson()}, {"radius", radius}, {"height", height}};
}

Json SphereCollider(double radius, Vec center, bool trigger) {
  Json c = {{"type", "SphereCollider"}, {"radius", radius}};
  if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = center.ToJson();
  if (trigger) c["isTrigger"] = true;
  return c;
}

Json AnimatorOf(const std::string& controller) { return {{"type", "Animator"}, {"controller", controller}}; }

Look Clear(Rgba c, const std::string& texture) { return {c, texture, true, true}; }

ExtraCurve Curve(const std::string& path, const std::string& property, Keys keys) {
  return {path, property, std::move(keys)};
}

Keys Scales(const std::vector<std::pair<double, double>>& keys) {
  Keys out;
  for (const auto& [t, s] : keys) out.push_back({t, {s, s, s}});
  return out;
}

// `resource` is a path under `assets` without its extension: Animations/World/FxHurt becomes
// Animations/World/FxHurt.json.
void WriteOneStateController(const std::filesystem::path& assets, const std::string& resource, const std::string& state,
                             const Clip& clip) {
  Json doc;
  doc["defaultState"] = state;
  doc["states"] = Json::array({{{"name", state}, {"clip", clip.ToJson()}}});
  WriteJsonFile(assets / (resource + ".json"), doc);
}

}  // namespace combatgen::world
