/*
 * Writes an object tree as JSON by recursion, one object per call. The active flag, layer, tag,
 * enabled flag and empty lists are left out when they hold their defaults, while the pose and
 * component fields are written whatever their value.
 */
#include "engine/core/ObjectDump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

Json DumpObject(const GameObject* go) {
  Json j = Json::object();
  j["name"] = go->name();
  if (!go->activeSelf()) j["active"] = false;
  if (go->layer != 0) j["layer"] = go->layer;
  if (go->tag != "Untagged") j["tag"] = go->tag;
  Transform* t = go->transform();
  j["position"] = FieldCodec<Vector3>::Write(t->localPosition());
  j["rotation"] = FieldCodec<Quaternion>::Write(t->localRotation());
  j["scale"] = FieldCodec<Vector3>::Write(t->localScale());
  Json comps = Json::array();
  for (auto& c : go->components()) {
    // Its pose is already in position, rotation and scale.
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const ComponentType* type = ComponentRegistry::Instance().Of(*c);
    // Without a registered type there is neither a name nor a field list to write.
    if (!type) continue;
    Json cj = Json::object();
    cj["type"] = type->name();
    if (!c->enabled()) cj["enabled"] = false;
    for (auto& f : type->fields()) cj[f.name] = f.write(*c);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json kids = Json::array();
  for (Transform* child : t->children()) kids.push_back(DumpObject(child->gameObject()));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}

}  // namespace engine
