#include "engine/core/ObjectBuilder.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Reads one field of a component; `fail` reports a bad value with where it was.
template <typename OnFailure>
void ReadField(Component& c, const ComponentField& field, const Json& value, ReadContext& ctx, OnFailure&& fail) {
  try {
    field.read(c, value, ctx);
  } catch (const FieldError& e) {
    fail(e.what());
  }
}
}  // namespace

ObjectBuilder::ObjectBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

std::string ObjectBuilder::ObjectPath::Text() const {
  if (!parent) return std::string(name);
  std::string above = parent->Text();
  return above.empty() ? std::string(name) : above + "/" + std::string(name);
}

void ObjectBuilder::Fail(const std::string& path, const std::string& what) const {
  throw AssetError(Str(file_, ": object \"", path, "\": ", what));
}

GameObject* ObjectBuilder::Resolve(const std::string& path) const {
  if (templateMode_) {
    if (roots_.empty()) return nullptr;
    if (path.empty() || path == ".") return roots_.front();
    Transform* t = roots_.front()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void ObjectBuilder::RunFixups() {
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) f();
}

void ObjectBuilder::Discard() {
  for (GameObject* root : roots_) world_.DestroyImmediate(root);
  roots_.clear();
}

std::vector<GameObject*> ObjectBuilder::BuildScene(const Json& doc, Scene* scene) {
  if (!doc.is_object()) throw AssetError(Str(file_, ": a scene must be an object with \"objects\""));
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") throw AssetError(Str(file_, ": unknown key \"", it.key(), "\""));
  const Json& objects = doc.contains("objects") ? doc["objects"] : Json::array();
  if (!objects.is_array()) throw AssetError(Str(file_, ": \"objects\" must be a list"));
  try {
    for (const Json& o : objects)
      roots_.push_back(BuildObject(o, nullptr, scene, {nullptr, TemplatePlan::NameIn(o, "?")}, true));
    RunFixups();
  } catch (...) {
    Discard();
    throw;
  }
  return roots_;
}

void ObjectBuilder::FinishScene() {
  for (GameObject* root : roots_) world_.FinishConstruction(root);
}

GameObject* ObjectBuilder::BuildTemplate(const Json& doc, Transform* parent, Scene* scene) {
  templateMode_ = true;
  if (parent) scene = parent->gameObject()->scene();
  if (!scene) scene = world_.activeScene();
  try {
    roots_.push_back(BuildObject(doc, parent, scene, {nullptr, TemplatePlan::NameIn(doc, "")}, true));
    RunFixups();
  } catch (...) {
    Discard();
    throw;
  }
  return roots_.front();
}

GameObject* ObjectBuilder::BuildObject(const Json& j, Transform* parent, Scene* scene, const ObjectPath& path,
                                       bool isTop) {
  if (!j.is_object()) Fail(path, "an object must be a JSON object");
  if (j.contains("template")) return BuildInstance(j, parent, scene, path, isTop);
  std::string name = "GameObject";
  if (auto n = j.find("name"); n != j.end()) {
    if (!n->is_string()) Fail(path, "\"name\" must be a string");
    name = n->get<std::string>();
  }
  GameObject* go = world_.CreateObject(std::move(name), scene, true);
  if (parent) go->transform()->SetParent(parent, false);
  try {
    ApplyObjectKeys(go, j, path, false);
  } catch (...) {
    // The top of a failed tree takes the whole tree with it.
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

GameObject* ObjectBuilder::BuildInstance(const Json& j, Transform* parent, Scene* scene, const ObjectPath& path,
                                         bool isTop) {
  if (!j["template"].is_string()) Fail(path, "\"template\" must be a resource path");
  GameObject* go = BuildNested(j["template"].get<std::string>(), parent, scene, path);
  try {
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(path, "\"name\" must be a string");
      go->SetName(j["name"].get<std::string>());
      go->transform()->SetName(go->name());
    }
    ApplyObjectKeys(go, j, path, true);
  } catch (...) {
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

GameObject* ObjectBuilder::BuildNested(const std::string& tplPath, Transform* parent, Scene* scene,
                                       const ObjectPath& path) {
  std::shared_ptr<Template> tpl;
  try {
    tpl = world_.app().assets().Require<Template>(tplPath);
  } catch (const AssetError& e) {
    Fail(path, e.what());
  }
  ObjectBuilder inner(world_, tpl->file());
  try {
    return inner.BuildFromTemplate(*tpl, parent, scene);
  } catch (const AssetError& e) {
    Fail(path, Str("in template ", tplPath, ": ", e.what()));
  }
}

void ObjectBuilder::ApplyObjectKeys(GameObject* go, const Json& j, const ObjectPath& path, bool isInstance) {
  ReadContext ctx;  // the object's own keys are plain values
  Transform* t = go->transform();
  const Json* components = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string_view key = it.key();
    const Json& v = it.value();
    try {
      if (key == "name" || key == "template") {
        continue;
      } else if (key == "active") {
        bool a = true;
        FieldCodec<bool>::Read(v, a, ctx);
        go->SetActive(a);
      } else if (key == "layer") {
        FieldCodec<int>::Read(v, go->layer, ctx);
      } else if (key == "tag") {
        FieldCodec<std::string>::Read(v, go->tag, ctx);
      } else if (key == "position") {
        Vector3 p;
        FieldCodec<Vector3>::Read(v, p, ctx);
        t->SetLocalPosition(p);
      } else if (key == "rotation") {
        Quaternion q;
        FieldCodec<Quaternion>::Read(v, q, ctx);
        t->SetLocalRotation(q);
      } else if (key == "scale") {
        Vector3 s;
        FieldCodec<Vector3>::Read(v, s, ctx);
        t->SetLocalScale(s);
      } else if (key == "components") {
        components = &v;  // after the children, so that references to them can resolve
      } else if (key == "children") {
        if (!v.is_array()) throw FieldError("expected a list of objects");
        for (const Json& child : v)
          BuildObject(child, t, go->scene(), {&path, TemplatePlan::NameIn(child, "?")}, false);
      } else {
        Fail(path, Str("unknown key \"", key, "\""));
      }
    } catch (const FieldError& e) {
      Fail(path, Str("\"", key, "\": ", e.what()));
    }
  }
  if (components) ApplyComponents(go, *components, path, isInstance);
}

void ObjectBuilder::ApplyComponents(GameObject* go, const Json& list, const ObjectPath& path, bool mayPatch) {
  if (!list.is_array()) Fail(path, "\"components\" must be a list");
  auto& registry = ComponentRegistry::Instance();
  ReadContext ctx = FieldContext();
  for (const Json& cj : list) {
    if (!cj.is_object()) Fail(path, "each component needs a \"type\" name");
    auto typeKey = cj.find("type");
    if (typeKey == cj.end() || !typeKey->is_string()) Fail(path, "each component needs a \"type\" name");
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    const ComponentType* type = registry.Find(typeName);
    if (!type) Fail(path, Str("unknown component type \"", typeName, "\""));
    Component* c = nullptr;
    if (mayPatch)
      for (auto& existing : go->components())
        if (std::type_index(typeid(*existing)) == type->type()) c = existing.get();
    if (!c) {
      if (type->isAbstract()) Fail(path, Str("component type \"", typeName, "\" cannot be created on its own"));
      c = go->AttachComponent(type->Create());
    }
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string_view key = it.key();
      if (key == "type") continue;
      if (key == "enabled") {
        if (!it.value().is_boolean()) Fail(path, Str("component ", typeName, ": \"enabled\": expected true or false"));
        c->SetEnabled(it.value().get<bool>());
        continue;
      }
      const ComponentField* field = type->FindField(key);
      if (!field) Fail(path, Str("component ", typeName, ": unknown field \"", key, "\""));
      // Object references wait for the whole file; other values are read now.
      if (field->isReference) {
        fixups_.push_back([this, c, field, value = &it.value(), path = path.Text(), typeName,
                           fieldName = std::string(key), ctx]() mutable {
          ReadField(*c, *field, *value, ctx, [&](const char* what) {
            Fail(path, Str("component ", typeName, ": field \"", fieldName, "\": ", what));
          });
        });
      } else {
        ReadField(*c, *field, it.value(), ctx,
                  [&](const char* what) { Fail(path, Str("component ", typeName, ": field \"", key, "\": ", what)); });
      }
    }
  }
}

ReadContext ObjectBuilder::FieldContext() {
  ReadContext ctx;
  ctx.assets = &world_.app().assets();
  ctx.resolve = [this](const std::string& p) { return Resolve(p); };
  return ctx;
}

GameObject* ObjectBuilder::BuildFromTemplate(const Template& tpl, Transform* parent, Scene* scene) {
  const TemplatePlan::Node* root = TemplatePlan::Of(tpl).root();
  if (!root) return BuildTemplate(tpl.json(), parent, scene);
  templateMode_ = true;
  if (parent) scene = parent->gameObject()->scene();
  if (!scene) scene = world_.activeScene();
  try {
    roots_.push_back(BuildPlanned(*root, parent, scene, true));
    RunFixups();
  } catch (...) {
    Discard();
    throw;
  }
  return roots_.front();
}

GameObject* ObjectBuilder::BuildPlanned(const TemplatePlan::Node& node, Transform* parent, Scene* scene, bool isTop) {
  if (node.templatePath) return BuildPlannedInstance(node, parent, scene, isTop);
  GameObject* go = world_.CreateObject(node.name, scene, true);
  if (parent) go->transform()->SetParent(parent, false);
  try {
    ApplyPlannedKeys(go, node, false);
  } catch (...) {
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

GameObject* ObjectBuilder::BuildPlannedInstance(const TemplatePlan::Node& node, Transform* parent, Scene* scene,
                                                bool isTop) {
  GameObject* go = BuildNested(*node.templatePath, parent, scene, {nullptr, node.path});
  try {
    if (node.named) {
      go->SetName(node.name);
      go->transform()->SetName(go->name());
    }
    ApplyPlannedKeys(go, node, true);
  } catch (...) {
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

void ObjectBuilder::ApplyPlannedKeys(GameObject* go, const TemplatePlan::Node& node, bool isInstance) {
  using Kind = TemplatePlan::KeyStep::Kind;
  Transform* t = go->transform();
  for (const TemplatePlan::KeyStep& k : node.keys) {
    switch (k.kind) {
      case Kind::kActive:
        go->SetActive(k.active);
        break;
      case Kind::kLayer:
        go->layer = k.layer;
        break;
      case Kind::kTag:
        go->tag = *k.tag;
        break;
      case Kind::kPosition:
        t->SetLocalPosition(k.vector);
        break;
      case Kind::kRotation:
        t->SetLocalRotation(k.rotation);
        break;
      case Kind::kScale:
        t->SetLocalScale(k.vector);
        break;
      case Kind::kChildren:
        for (const TemplatePlan::Node& child : node.children) BuildPlanned(child, t, go->scene(), false);
        break;
    }
  }
  if (node.hasComponents) ApplyPlannedComponents(go, node, isInstance);
}

void ObjectBuilder::ApplyPlannedComponents(GameObject* go, const TemplatePlan::Node& node, bool mayPatch) {
  ReadContext ctx = FieldContext();
  for (const TemplatePlan::ComponentStep& step : node.components) {
    const ComponentType* type = step.type;
    Component* c = nullptr;
    if (mayPatch)
      for (auto& existing : go->components())
        if (std::type_index(typeid(*existing)) == type->type()) c = existing.get();
    if (!c) {
      if (type->isAbstract())
        Fail(node.path, Str("component type \"", *step.typeName, "\" cannot be created on its own"));
      c = go->AttachComponent(type->Create());
    }
    for (const TemplatePlan::Setting& s : step.settings) {
      if (!s.field) {
        c->SetEnabled(s.enabled);
        continue;
      }
      auto read = [this, c, &s, &step, &node](ReadContext& context) {
        ReadField(*c, *s.field, *s.value, context, [&](const char* what) {
          Fail(node.path, Str("component ", *step.typeName, ": field \"", s.key, "\": ", what));
        });
      };
      // Object references wait for the whole file, as in the walk.
      if (s.field->isReference)
        fixups_.push_back([read, ctx]() mutable { read(ctx); });
      else
        read(ctx);
    }
  }
}

}  // namespace engine
