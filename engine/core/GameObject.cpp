/*
 * Passes creation, lookup and activation on to the World, while the component list is kept here:
 * attaching links a component to its object before the World is told of it, and messages reach the
 * components through GuardHook, so a throwing handler doesn't stop the rest.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/HookGuard.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  return Application::Current().world().CreateObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Application::Current().world().Find(nameOrPath); }

void GameObject::SetActive(bool active) { world_->SetActive(this, active); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  raw->name_ = name_;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(this, raw);
  return raw;
}

bool GameObject::SendMessage(const std::string& name, const EventArgs& args) {
  bool any = false;
  // By index: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // The raw pointer stays good if the handler adds components: a growing vector moves the
    // unique_ptrs, not what they own.
    Component* c = components_[i].get();
    if (c->IsDestroyPending()) continue;
    bool handled = false;
    GuardHook(c, name, [&] { handled = c->ReceiveMessage(name, args); });
    any = handled || any;
  }
  return any;
}

}  // namespace engine
