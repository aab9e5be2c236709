#pragma once
// A named thing in a scene: a transform, an ordered list of components, children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventArgs.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // A new empty object at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // The first active object with this name (or path "Canvas/StartPanel") in the live scene
  // and among the objects kept across scene loads; null when there is none.
  static GameObject* Find(std::string_view nameOrPath);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer = 0;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->SetHookMask(Component::HookMaskOf<T>());
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (by the registry when loading).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
      if (auto* t = As<T>(components_[i].get()); t && !components_[i]->IsDestroyPending()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
      if (auto* t = As<T>(components_[i].get()); t && !components_[i]->IsDestroyPending()) out.push_back(t);
    return out;
  }
  // Where a search for a T starts: the Transform comes first on every object, and a search for
  // anything it cannot be need not compare it.
  template <typename T>
  size_t FirstCandidate() const {
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>)
      return 0;
    else
      return !components_.empty() && components_[0].get() == transform_ ? 1 : 0;
  }
  // A component as a T, or null. A final type is matched by its exact type, which costs a
  // compare where a failed dynamic_cast walks the class tree (the UI asks for its canvas on
  // every widget, every frame).
  template <typename T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  // Depth first over this object and its descendants, parent before children.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the handler named `name` on every component of this object; false when none has it.
  bool SendMessage(const std::string& name, const EventArgs& args = {});

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  World* world_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  // While an object is being built from an asset its hooks wait until the whole tree exists.
  bool constructing_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
