#include "engine/core/TemplatePlan.h"

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/FieldCodec.h"

namespace engine {

namespace {

// Raised where the walk would stop with an error: the template is then left to the walk.
struct NotPlannable {};

void Require(bool ok) {
  if (!ok) throw NotPlannable();
}

std::string ChildPath(const std::string& above, std::string_view name) {
  return above.empty() ? std::string(name) : above + "/" + std::string(name);
}

// The checks of ObjectBuilder::ApplyComponents that do not depend on the object built.
void PlanComponents(const Json& list, TemplatePlan::Node& node) {
  Require(list.is_array());
  auto& registry = ComponentRegistry::Instance();
  for (const Json& cj : list) {
    Require(cj.is_object());
    auto typeKey = cj.find("type");
    Require(typeKey != cj.end() && typeKey->is_string());
    TemplatePlan::ComponentStep step;
    step.typeName = &typeKey->get_ref<const std::string&>();
    step.type = registry.Find(*step.typeName);
    Require(step.type != nullptr);
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      TemplatePlan::Setting setting;
      setting.key = it.key();
      if (setting.key == "type") continue;
      if (setting.key == "enabled") {
        Require(it.value().is_boolean());
        setting.enabled = it.value().get<bool>();
      } else {
        setting.field = step.type->FindField(setting.key);
        Require(setting.field != nullptr);
        setting.value = &it.value();
      }
      step.settings.push_back(setting);
    }
    node.components.push_back(std::move(step));
  }
}

// The checks of ObjectBuilder::BuildObject, BuildInstance and ApplyObjectKeys, with the object
// keys read by the same codecs.
TemplatePlan::Node PlanObject(const Json& j, std::string path) {
  using Kind = TemplatePlan::KeyStep::Kind;
  Require(j.is_object());
  TemplatePlan::Node node;
  node.path = std::move(path);
  if (auto t = j.find("template"); t != j.end()) {
    Require(t->is_string());
    node.templatePath = &t->get_ref<const std::string&>();
  }
  if (auto n = j.find("name"); n != j.end()) {
    Require(n->is_string());
    node.name = n->get<std::string>();
    node.named = true;
  }
  ReadContext ctx;  // the object's own keys are plain values
  const Json* components = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string_view key = it.key();
    const Json& v = it.value();
    if (key == "name" || key == "template") continue;
    TemplatePlan::KeyStep step;
    if (key == "active") {
      step.kind = Kind::kActive;
      FieldCodec<bool>::Read(v, step.active, ctx);
    } else if (key == "layer") {
      step.kind = Kind::kLayer;
      FieldCodec<int>::Read(v, step.layer, ctx);
    } else if (key == "tag") {
      step.kind = Kind::kTag;
      Require(v.is_string());
      step.tag = &v.get_ref<const std::string&>();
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
      components = &v;
      node.hasComponents = true;
      continue;
    } else if (key == "children") {
      step.kind = Kind::kChildren;
      Require(v.is_array());
      for (const Json& child : v)
        node.children.push_back(PlanObject(child, ChildPath(node.path, TemplatePlan::NameIn(child, "?"))));
    } else {
      throw NotPlannable();
    }
    node.keys.push_back(step);
  }
  if (components) PlanComponents(*components, node);
  return node;
}

}  // namespace

std::string_view TemplatePlan::NameIn(const Json& j, std::string_view otherwise) {
  if (!j.is_object()) return otherwise;
  auto it = j.find("name");
  return it != j.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : otherwise;
}

const TemplatePlan& TemplatePlan::Of(const Template& tpl) {
  if (!tpl.plan()) {
    auto plan = std::make_shared<TemplatePlan>();
    try {
      plan->root_ = PlanObject(tpl.json(), std::string(NameIn(tpl.json(), "")));
    } catch (const NotPlannable&) {
      // Left empty: the walk builds this template and reports what stopped the plan.
    } catch (const FieldError&) {
    }
    tpl.KeepPlan(std::move(plan));
  }
  return *tpl.plan();
}

}  // namespace engine
