/*
 * Checks the JSON of an object and its children and turns it into a tree of nodes that
 * ObjectBuilder can build from repeatedly. PlanObject takes the name and template, PlanKey turns
 * the other keys into steps, and PlanComponents looks up types and fields. Bad input throws
 * ObjectPlan::Error with the object's path. Nodes point into the source JSON for type names,
 * template paths and field values, so it must outlive the plan and stay unchanged.
 */
#include "engine/core/ObjectPlan.h"

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const ObjectPlan::Node& node, std::string what) {
  throw ObjectPlan::Error{node.path, std::move(what)};
}

// "Canvas" and "StartPanel" give "Canvas/StartPanel"; below a nameless root the child's name
// stands alone, without a leading slash.
std::string ChildPath(const std::string& above, std::string_view name) {
  return above.empty() ? std::string(name) : above + "/" + std::string(name);
}

void PlanComponents(const Json& list, ObjectPlan::Node& node) {
  if (!list.is_array()) Fail(node, "\"components\" must be a list");
  auto& registry = ComponentRegistry::Instance();
  for (const Json& cj : list) {
    if (!cj.is_object()) Fail(node, "each component needs a \"type\" name");
    auto typeKey = cj.find("type");
    if (typeKey == cj.end() || !typeKey->is_string()) Fail(node, "each component needs a \"type\" name");
    ObjectPlan::ComponentStep step;
    step.typeName = &typeKey->get_ref<const std::string&>();
    step.type = registry.Find(*step.typeName);
    if (!step.type) Fail(node, Str("unknown component type \"", *step.typeName, "\""));
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      ObjectPlan::Setting setting;
      setting.key = it.key();
      if (setting.key == "type") continue;
      if (setting.key == "enabled") {
        if (!it.value().is_boolean())
          Fail(node, Str("component ", *step.typeName, ": \"enabled\": expected true or false"));
        // The field stays null here, which is how ApplyComponents tells "enabled" from a real
        // field.
        setting.enabled = it.value().get<bool>();
      } else {
        setting.field = step.type->FindField(setting.key);
        if (!setting.field) Fail(node, Str("component ", *step.typeName, ": unknown field \"", setting.key, "\""));
        // Left undecoded: reading an asset or reference field needs the ReadContext that the
        // builder sets up.
        setting.value = &it.value();
      }
      step.settings.push_back(setting);
    }
    node.components.push_back(std::move(step));
  }
}

// The object's own keys, read by the codecs of component fields.
void PlanKey(std::string_view key, const Json& v, ObjectPlan::Node& node, const Json*& components) {
  using Kind = ObjectPlan::KeyStep::Kind;
  ReadContext ctx;  // plain values
  ObjectPlan::KeyStep step;
  if (key == "active") {
    step.kind = Kind::kActive;
    FieldCodec<bool>::Read(v, step.active, ctx);
  } else if (key == "layer") {
    step.kind = Kind::kLayer;
    FieldCodec<int>::Read(v, step.layer, ctx);
  } else if (key == "tag") {
    step.kind = Kind::kTag;
    FieldCodec<std::string>::Read(v, step.tag, ctx);
  } else if (key == "position") {
    step.kind = Kind::kPosition;
    FieldCodec<Vector3>::Read(v, step.vector, ctx);
  } else if (key == "rotation") {
    step.kind = Kind::kRotation;
    FieldCodec<Quaternion>::Read(v, step.rotation, ctx);
  } else if (key == "scale") {
    step.kind = Kind::kScale;
    FieldCodec<Vector3>::Read(v, step.vector, ctx);
  } else if (key == "components") {
    components = &v;  // after the children, so that references to them can resolve
    node.hasComponents = true;
    // No step is added: ApplyObjectKeys handles components after all the steps, wherever the key
    // stood.
    return;
  } else if (key == "children") {
    step.kind = Kind::kChildren;
    // Thrown as FieldError so that PlanObject puts the key in front: "children": expected a list
    // of objects.
    if (!v.is_array()) throw FieldError("expected a list of objects");
  } else {
    Fail(node, Str("unknown key \"", key, "\""));
  }
  node.keys.push_back(std::move(step));
}

ObjectPlan::Node PlanObject(const Json& j, std::string path) {
  ObjectPlan::Node node;
  node.path = std::move(path);
  if (!j.is_object()) Fail(node, "an object must be a JSON object");
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) Fail(node, "\"template\" must be a resource path");
    node.templatePath = &t->get_ref<const std::string&>();
  }
  if (auto n = j.find("name"); n != j.end()) {
    if (!n->is_string()) Fail(node, "\"name\" must be a string");
    node.name = n->get<std::string>();
    // Lets BuildInstance tell a given name from a missing one, which keeps the template's.
    node.named = true;
  }
  const Json* components = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string_view key = it.key();
    if (key == "name" || key == "template") continue;
    try {
      PlanKey(key, it.value(), node, components);
    } catch (const FieldError& e) {
      Fail(node, Str("\"", key, "\": ", e.what()));
    }
    // The step PlanKey added marks where among the keys the children are built; their nodes are
    // planned here. A child without a usable name appears as "?" in error paths.
    if (key == "children")
      for (const Json& child : it.value())
        node.children.push_back(PlanObject(child, ChildPath(node.path, ObjectPlan::NameIn(child, "?"))));
  }
  if (components) PlanComponents(*components, node);
  return node;
}

}  // namespace

ObjectPlan::ObjectPlan(const Json& object, std::string path) : root_(PlanObject(object, std::move(path))) {}

// Serves paths in error messages, so bad input gets the fallback here and is left for PlanObject
// to report. The view points into j or the fallback; copy it if it must outlast them.
std::string_view ObjectPlan::NameIn(const Json& j, std::string_view otherwise) {
  if (!j.is_object()) return otherwise;
  auto it = j.find("name");
  return it != j.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : otherwise;
}

const ObjectPlan& ObjectPlan::Of(const Template& tpl) {
  // Planned on first use and then reused. If planning throws, nothing is kept and the next call
  // plans afresh.
  if (!tpl.plan()) tpl.KeepPlan(std::make_shared<ObjectPlan>(tpl.json(), std::string(NameIn(tpl.json(), ""))));
  return *tpl.plan();
}

}  // namespace engine
