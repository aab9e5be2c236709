#pragma once
// The panels' lookup: a cached panel component, found again among the direct children of
// the scene object "Canvas" by the panel's child name. Hidden (inactive) panels are found.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace game {

template <typename T>
class PanelInstance {
 public:
  explicit PanelInstance(std::string_view childName) : childName_(childName) {}

  T* Get() {
    if (!cache_) {
      engine::GameObject* canvas = engine::GameObject::Find("Canvas");
      engine::Transform* child = nullptr;
      if (canvas) {
        for (engine::Transform* t : canvas->transform()->children())
          if (t->gameObject()->name() == childName_) {
            child = t;
            break;
          }
      }
      cache_.Reset(child ? child->gameObject()->GetComponent<T>() : nullptr);
    }
    return cache_.get();
  }

 private:
  std::string_view childName_;
  engine::ObjectRef<T> cache_;
};

}  // namespace game
