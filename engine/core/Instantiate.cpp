// Object::Instantiate: deep copies of live objects and instances of templates.
#include <unordered_map>

#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Copies the objects, their own settings and local poses, parent before children, and records
// source to copy in map. Components wait for CloneUnfinished, because a reference in one may point
// at an object further down the tree.
GameObject* CloneTree(World& world, const GameObject* src, Transform* parent, Scene* scene,
                      std::unordered_map<const GameObject*, GameObject*>& map) {
  GameObject* copy = world.CreateObject(src->name(), scene, true);
  copy->layer = src->layer;
  copy->tag = src->tag;
  copy->SetActive(src->activeSelf());
  Transform* t = copy->transform();
  if (parent) t->SetParent(parent, false);
  // Set after SetParent, so that these local values are the ones that hold under the new parent.
  t->SetLocalPosition(src->transform()->localPosition());
  t->SetLocalRotation(src->transform()->localRotation());
  t->SetLocalScale(src->transform()->localScale());
  map[src] = copy;
  for (Transform* child : src->transform()->children()) CloneTree(world, child->gameObject(), t, scene, map);
  return copy;
}

// Builds the copy without running its hooks; the caller finishes it.
GameObject* CloneUnfinished(World& world, const GameObject* original, Transform* parent) {
  auto& registry = ComponentRegistry::Instance();
  Scene* scene = parent ? parent->gameObject()->scene() : world.activeScene();
  std::unordered_map<const GameObject*, GameObject*> map;
  GameObject* root = CloneTree(world, original, parent, scene, map);
  std::vector<std::pair<const Component*, Component*>> pairs;
  // The map's order is unspecified, so objects are not visited in tree order; the components of
  // one object do keep their order.
  for (auto& [src, dst] : map) {
    for (auto& c : src->components()) {
      // CloneTree has already posed the copy's own Transform, and a component about to be
      // destroyed is not carried over.
      if (dynamic_cast<const Transform*>(c.get()) || c->IsDestroyPending()) continue;
      const ComponentType* type = registry.Of(*c);
      if (!type || type->isAbstract()) {
        Log::Warning(Str("Instantiate: a component of ", src->name(), " has no registered type and is not copied"));
        continue;
      }
      Component* copy = dst->AttachComponent(type->Create());
      copy->SetEnabled(c->enabled());
      // Fields are copied in a second pass, once the components of the whole copy are attached.
      pairs.emplace_back(c.get(), copy);
    }
  }
  CopyContext ctx;
  // Keeps references inside the tree within the copy. If A with child B is cloned, B is turned
  // into B's copy, while an object outside the tree, or null, is not in the map and comes back
  // unchanged.
  ctx.remap = [&map](GameObject* g) {
    auto it = map.find(g);
    return it == map.end() ? g : it->second;
  };
  for (auto& [from, to] : pairs)
    for (auto& f : registry.Of(*from)->fields()) f.copy(*from, *to, ctx);
  return root;
}

}  // namespace

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  World& world = Application::Current().world();
  GameObject* copy = CloneUnfinished(world, original, parent);
  world.FinishConstruction(copy);
  return copy;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  if (!original) return nullptr;
  World& world = Application::Current().world();
  GameObject* copy = CloneUnfinished(world, original, parent);
  // Posed before FinishConstruction, so that hooks run from there find the object in its final
  // place.
  copy->transform()->SetPosition(position);
  copy->transform()->SetRotation(rotation);
  world.FinishConstruction(copy);
  return copy;
}

GameObject* Object::Instantiate(const Template& tpl, Transform* parent) {
  World& world = Application::Current().world();
  // Needed only until BuildFromTemplate returns: references are resolved by then, and the plan it
  // built from is kept by the template.
  ObjectBuilder builder(world, tpl.file());
  GameObject* go = builder.BuildFromTemplate(tpl, parent);
  world.FinishConstruction(go);
  return go;
}

GameObject* Object::Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  World& world = Application::Current().world();
  ObjectBuilder builder(world, tpl.file());
  GameObject* go = builder.BuildFromTemplate(tpl, parent);
  go->transform()->SetPosition(position);
  go->transform()->SetRotation(rotation);
  world.FinishConstruction(go);
  return go;
}

}  // namespace engine
