#pragma once
// Builds live objects from the JSON of a scene or template file.
//
// An object:
//   { "name": "Cube", "active": true, "layer": 0, "tag": "Untagged",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   (local pose)
//     "components": [ { "type": "Spinner", "speed": 90 } ],
//     "children": [ ... ] }
// or an instance of a template, with overrides:
//   { "template": "Prefabs/HPBar", "name": "HPBar_1", "position": [0, 2, 0],
//     "components": [ { "type": "HPBar", "offset": 2 } ] }
// A scene file is { "objects": [ ... ] }; a template file is one object.
//
// Nothing runs until the whole file is built and its references are resolved; then Awake
// and OnEnable run, parents before children.
//
// A template asset is built from its plan (TemplatePlan.h), which makes the same objects with
// the same calls in the same order as the walk over its JSON; a template whose plan could not
// be made is walked, and the walk says what is wrong with it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplatePlan.h"
#include "engine/json/Json.h"

namespace engine {

class GameObject;
class Scene;
class Template;
class Transform;
class World;

class ObjectBuilder {
 public:
  ObjectBuilder(World& world, std::string file);

  // Throws AssetError naming the file, the object path and the field; then nothing of the
  // file is left in the scene. The scene's objects wait, hooks not run, for FinishScene.
  std::vector<GameObject*> BuildScene(const Json& doc, Scene* scene);
  void FinishScene();
  // Into the parent's scene, else `scene`, else the active scene; hooks wait for the caller.
  GameObject* BuildTemplate(const Json& doc, Transform* parent, Scene* scene = nullptr);
  // The same for a template asset, from its plan.
  GameObject* BuildFromTemplate(const Template& tpl, Transform* parent, Scene* scene = nullptr);

 private:
  // Where an object is in the file ("Root/Arm/Hand"), for messages: spelt out only when one
  // is written.
  struct ObjectPath {
    const ObjectPath* parent;
    std::string_view name;
    std::string Text() const;
  };
  GameObject* BuildObject(const Json& j, Transform* parent, Scene* scene, const ObjectPath& path, bool isTop);
  GameObject* BuildInstance(const Json& j, Transform* parent, Scene* scene, const ObjectPath& path, bool isTop);
  void ApplyObjectKeys(GameObject* go, const Json& j, const ObjectPath& path, bool isInstance);
  void ApplyComponents(GameObject* go, const Json& list, const ObjectPath& path, bool mayPatch);
  // The same steps from a template's plan.
  GameObject* BuildPlanned(const TemplatePlan::Node& node, Transform* parent, Scene* scene, bool isTop);
  GameObject* BuildPlannedInstance(const TemplatePlan::Node& node, Transform* parent, Scene* scene, bool isTop);
  void ApplyPlannedKeys(GameObject* go, const TemplatePlan::Node& node, bool isInstance);
  void ApplyPlannedComponents(GameObject* go, const TemplatePlan::Node& node, bool mayPatch);
  // The object of an instance: the named template, built by a builder of its own file.
  GameObject* BuildNested(const std::string& tplPath, Transform* parent, Scene* scene, const ObjectPath& path);
  // Where a component picks its field values from: the world's assets and this file's objects.
  ReadContext FieldContext();
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const;
  [[noreturn]] void Fail(const ObjectPath& path, const std::string& what) const { Fail(path.Text(), what); }
  GameObject* Resolve(const std::string& path) const;
  void RunFixups();
  void Discard();

  World& world_;
  std::string file_;
  std::vector<GameObject*> roots_;
  bool templateMode_ = false;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace engine
