#pragma once
// Owner of every live object. Keeps the lifecycle rules in one place: when Awake, OnEnable,
// Start, OnDisable and OnDestroy run, and when destroyed objects really go.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"

namespace engine {

class Application;

class World {
 public:
  explicit World(Application& app);
  ~World();

  Application& app() const { return app_; }

  // The scene new objects go to, and the pseudo-scene of the objects kept across loads.
  Scene* activeScene() const { return activeScene_; }
  Scene* dontDestroyOnLoadScene() const { return survivors_.get(); }
  // A scene to build into while the active one still runs; MakeActive then swaps them,
  // destroying the old scene's objects (the survivors stay), and DiscardScene drops it.
  Scene* CreateScene(const std::string& name);
  void MakeActive(Scene* scene);
  void DiscardScene(Scene* scene);

  // `constructing` objects run no hooks until FinishConstruction is called on their root.
  GameObject* CreateObject(std::string name, Scene* scene = nullptr, bool constructing = false);
  void FinishConstruction(GameObject* root);

  void OnComponentAttached(GameObject* go, Component* c);
  void SetActive(GameObject* go, bool active);
  void SetEnabled(Component* c, bool enabled);
  void OnParentChanged(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);

  void Destroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  // End of frame: the destroys that are due take effect.
  void ProcessDestroys();
  // Every object goes, with its hooks, as on quitting.
  void DestroyAll();

  GameObject* Find(std::string_view nameOrPath) const;
  // Changes whenever an object may have become findable by name or path (created, finished,
  // renamed, activated, moved, given a component, or a scene changed), in any world. A lookup
  // that remembers a miss trusts it while this stays the same.
  static std::uint64_t FindGeneration() { return findGeneration_; }
  static void NoteFindable() { ++findGeneration_; }
  std::vector<GameObject*> RootsOf(const Scene* scene) const;
  size_t objectCount() const { return objects_.size(); }

  // Frame phases.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void ApplicationQuit();

 private:
  template <typename Fn>
  void ForEachInPass(std::vector<Component*>& pass, Fn&& fn);
  void AddToPasses(Component* c);
  void Retire(GameObject* go);
  void RefreshActive(GameObject* go, bool parentActive);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void SetSceneRecursive(GameObject* go, Scene* scene);
  // Drops what was destroyed from the update passes. Dead objects are freed once they are an
  // eighth of all (or with `everything`, at a scene change): sweeping every object on each
  // frame that destroys one would cost in proportion to the whole arena.
  void Compact(bool everything = false);

  Application& app_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> incoming_;
  Scene* activeScene_ = nullptr;
  std::unique_ptr<Scene> survivors_;
  std::vector<ObjectRef<Component>> pendingStart_;
  // Started components by the hooks they override, in the order they started. Destroyed
  // components wait in the graveyard until the passes have forgotten them.
  std::vector<Component*> fixedPass_, updatePass_, latePass_;
  std::vector<std::unique_ptr<Component>> graveyard_;
  int passDepth_ = 0;
  std::vector<ObjectRef<Object>> pendingDestroy_;
  struct TimedDestroy {
    double time;
    ObjectRef<Object> target;
  };
  std::vector<TimedDestroy> timedDestroy_;
  bool needsCompact_ = false;
  size_t deadObjects_ = 0;  // in objects_, waiting to be freed
  static inline std::uint64_t findGeneration_ = 0;
};

}  // namespace engine
