#pragma once
// The managers' single-instance lookup: a cached component, found again by the name of its
// scene object when the cache is empty or its object has been destroyed.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace game {

template <typename T>
class SingleInstance {
 public:
  explicit SingleInstance(std::string_view objectName) : objectName_(objectName) {}

  // The cached component, or the one found on the named object (null when there is none).
  T* Get() {
    if (!cache_) {
      engine::GameObject* go = engine::GameObject::Find(objectName_);
      cache_.Reset(go ? go->GetComponent<T>() : nullptr);
    }
    return cache_.get();
  }
  // The cache as it is, without searching (for shutdown, when searching is not safe).
  T* Cached() const { return cache_.get(); }
  void Set(T* instance) { cache_.Reset(instance); }

 private:
  std::string_view objectName_;
  engine::ObjectRef<T> cache_;
};

}  // namespace game
