#pragma once
// A weak reference to a game object or component. It reads as null once its object has
// been destroyed, so a cached lookup can tell when to look again.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* obj) { Reset(obj); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const ObjectRef<U>& other) {
    Reset(other.get());
  }

  void Reset(T* obj = nullptr) {
    ptr_ = obj;
    life_ = obj ? static_cast<const Object*>(obj)->life() : nullptr;
  }

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const ObjectLife> life_;
};

}  // namespace engine
