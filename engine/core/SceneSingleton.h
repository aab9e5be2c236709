#pragma once
// The lookup of an object that a scene holds once (a manager, a panel): a cached component,
// found again by the name of its scene object when the cache is empty or its object has been
// destroyed. A miss is remembered until an object may have become findable (World's find
// generation), so code that asks every frame for something the scene lacks does not search
// every object every frame.
//
//   static SceneSingleton<Sound> lookup("Sound");          // the object named "Sound"
//   static SceneSingleton<UIIOGamePanel> panel("Canvas", "GamePanel");  // a child of "Canvas"
// A child is one of the parent's direct children by name, found even while it is hidden.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

template <typename T>
class SceneSingleton {
 public:
  explicit SceneSingleton(std::string_view objectName) : name_(objectName) {}
  SceneSingleton(std::string_view parentName, std::string_view childName) : parent_(parentName), name_(childName) {}

  // The cached component, or the one found on the named object (null when there is none).
  T* Get() {
    if (T* t = cache_.get()) return t;
    if (missedAt_ && *missedAt_ == World::FindGeneration()) return nullptr;
    GameObject* go = Search();
    cache_.Reset(go ? go->GetComponent<T>() : nullptr);
    missedAt_.reset();
    if (!cache_) missedAt_ = World::FindGeneration();
    return cache_.get();
  }
  // The cache as it is, without searching (for shutdown, when searching is not safe).
  T* Cached() const { return cache_.get(); }
  void Set(T* instance) {
    cache_.Reset(instance);
    missedAt_.reset();
  }

 private:
  GameObject* Search() const {
    if (!parent_) return GameObject::Find(name_);
    GameObject* parent = GameObject::Find(*parent_);
    if (!parent) return nullptr;
    for (Transform* t : parent->transform()->children())
      if (t->gameObject()->name() == name_) return t->gameObject();
    return nullptr;
  }

  std::optional<std::string_view> parent_;
  std::string_view name_;
  ObjectRef<T> cache_;
  std::optional<std::uint64_t> missedAt_;
};

}  // namespace engine
