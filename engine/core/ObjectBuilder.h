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
// Each object of the file is read into a plan (ObjectPlan.h) and then built from it; a
// template asset keeps its plan for its next instances.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectPlan.h"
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
  // The same for a template asset, from the plan it keeps.
  GameObject* BuildFromTemplate(const Template& tpl, Transform* parent, Scene* scene = nullptr);

 private:
  using Node = ObjectPlan::Node;
  // Reads one object of the file, kept until the file's references are read.
  const Node& Plan(const Json& object, std::string path);
  GameObject* BuildTemplateRoot(const Node& root, Transform* parent, Scene* scene);
  GameObject* BuildObject(const Node& node, Transform* parent, Scene* scene, bool isTop);
  GameObject* BuildInstance(const Node& node, Transform* parent, Scene* scene, bool isTop);
  void ApplyObjectKeys(GameObject* go, const Node& node, bool isInstance);
  void ApplyComponents(GameObject* go, const Node& node, bool mayPatch);
  // The object of an instance: the named template, built by a builder of its own file.
  GameObject* BuildNested(const std::string& tplPath, Transform* parent, Scene* scene, const std::string& where);
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const;
  GameObject* Resolve(const std::string& path) const;
  void RunFixups();
  void Discard();

  World& world_;
  std::string file_;
  std::vector<GameObject*> roots_;
  bool templateMode_ = false;
  std::vector<std::unique_ptr<ObjectPlan>> plans_;  // what the fixups point into
  std::vector<std::function<void()>> fixups_;
};

}  // namespace engine
