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
      roots_.push_back(BuildObject(Plan(o, std::string(ObjectPlan::NameIn(o, "?"))), nullptr, scene, true));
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

const ObjectBuilder::Node& ObjectBuilder::Plan(const Json& object, std::string path) {
  try {
    plans_.push_back(std::make_unique<ObjectPlan>(object, std::move(path)));
  } catch (const ObjectPlan::Error& e) {
    Fail(e.path, e.what);
  }
  return plans_.back()->root();
}

GameObject* ObjectBuilder::BuildTemplate(const Json& doc, Transform* parent, Scene* scene) {
  return BuildTemplateRoot(Plan(doc, std::string(ObjectPlan::NameIn(doc, ""))), parent, scene);
}

GameObject* ObjectBuilder::BuildFromTemplate(const Template& tpl, Transform* parent, Scene* scene) {
  const ObjectPlan* plan = nullptr;
  try {
    plan = &ObjectPlan::Of(tpl);
  } catch (const ObjectPlan::Error& e) {
    Fail(e.path, e.what);
  }
  return BuildTemplateRoot(plan->root(), parent, scene);
}

GameObject* ObjectBuilder::BuildTemplateRoot(const Node& root, Transform* parent, Scene* scene) {
  templateMode_ = true;
  if (parent) scene = parent->gameObject()->scene();
  if (!scene) scene = world_.activeScene();
  try {
    roots_.push_back(BuildObject(root, parent, scene, true));
    RunFixups();
  } catch (...) {
    Discard();
    throw;
  }
  return roots_.front();
}

GameObject* ObjectBuilder::BuildObject(const Node& node, Transform* parent, Scene* scene, bool isTop) {
  if (node.templatePath) return BuildInstance(node, parent, scene, isTop);
  GameObject* go = world_.CreateObject(node.name, scene, true);
  if (parent) go->transform()->SetParent(parent, false);
  try {
    ApplyObjectKeys(go, node, false);
  } catch (...) {
    // The top of a failed tree takes the whole tree with it.
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

GameObject* ObjectBuilder::BuildInstance(const Node& node, Transform* parent, Scene* scene, bool isTop) {
  GameObject* go = BuildNested(*node.templatePath, parent, scene, node.path);
  try {
    if (node.named) {
      go->SetName(node.name);
      go->transform()->SetName(go->name());
    }
    ApplyObjectKeys(go, node, true);
  } catch (...) {
    if (isTop) world_.DestroyImmediate(go);
    throw;
  }
  return go;
}

GameObject* ObjectBuilder::BuildNested(const std::string& tplPath, Transform* parent, Scene* scene,
                                       const std::string& where) {
  std::shared_ptr<Template> tpl;
  try {
    tpl = world_.app().assets().Require<Template>(tplPath);
  } catch (const AssetError& e) {
    Fail(where, e.what());
  }
  ObjectBuilder inner(world_, tpl->file());
  try {
    return inner.BuildFromTemplate(*tpl, parent, scene);
  } catch (const AssetError& e) {
    Fail(where, Str("in template ", tplPath, ": ", e.what()));
  }
}

void ObjectBuilder::ApplyObjectKeys(GameObject* go, const Node& node, bool isInstance) {
  using Kind = ObjectPlan::KeyStep::Kind;
  Transform* t = go->transform();
  for (const ObjectPlan::KeyStep& k : node.keys) {
    switch (k.kind) {
      case Kind::kActive:
        go->SetActive(k.active);
        break;
      case Kind::kLayer:
        go->layer = k.layer;
        break;
      case Kind::kTag:
        go->tag = k.tag;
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
        for (const Node& child : node.children) BuildObject(child, t, go->scene(), false);
        break;
    }
  }
  if (node.hasComponents) ApplyComponents(go, node, isInstance);
}

void ObjectBuilder::ApplyComponents(GameObject* go, const Node& node, bool mayPatch) {
  // Asset fields load from the world's store; object references resolve in this file.
  ReadContext ctx;
  ctx.assets = &world_.app().assets();
  ctx.resolve = [this](const std::string& p) { return Resolve(p); };
  for (const ObjectPlan::ComponentStep& step : node.components) {
    const ComponentType* type = step.type;
    Component* c = nullptr;
    if (mayPatch)
      for (auto& existing : go->components()) {
        Component& held = *existing;
        if (std::type_index(typeid(held)) == type->type()) c = &held;
      }
    if (!c) {
      if (type->isAbstract())
        Fail(node.path, Str("component type \"", *step.typeName, "\" cannot be created on its own"));
      c = go->AttachComponent(type->Create());
    }
    for (const ObjectPlan::Setting& s : step.settings) {
      if (!s.field) {
        c->SetEnabled(s.enabled);
        continue;
      }
      auto read = [this, c, &s, &step, &node](ReadContext& context) {
        ReadField(*c, *s.field, *s.value, context, [&](const char* what) {
          Fail(node.path, Str("component ", *step.typeName, ": field \"", s.key, "\": ", what));
        });
      };
      // Object references wait for the whole file; other values are read now.
      if (s.field->isReference)
        fixups_.push_back([read, ctx]() mutable { read(ctx); });
      else
        read(ctx);
    }
  }
}

}  // namespace engine
