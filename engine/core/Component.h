#pragma once
// A component: behaviour attached to a game object, driven by the frame's hooks.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EventArgs.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Which of the per-step hooks a component type overrides, so that the frame visits only
// the components that have something to do in each pass.
enum ComponentHook : unsigned char {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kAllHooks = 7,
};

class Component : public Object {
 public:
  using Handler = std::function<void(const EventArgs&)>;

  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }

  // A disabled component gets no updates; its object stays as it is.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Lifecycle, in the order of a frame's life. Awake runs when the component is added to an
  // active object (or its object first becomes active), OnEnable each time it becomes
  // active and enabled, Start once before its first FixedUpdate or Update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // Starts a routine owned by this component: it runs now up to its first wait and ends when
  // the component is destroyed or its object is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Named handlers reached by GameObject::SendMessage and by animation events.
  void RegisterHandler(std::string name, Handler handler);
  // Calls this component's handler for `name`; false when it has none.
  bool ReceiveMessage(const std::string& name, const EventArgs& args);

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // Worked out from the type at compile time by AddComponent and the component registry.
  template <typename T>
  static constexpr unsigned char HookMaskOf() {
    unsigned char mask = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    return mask;
  }
  void SetHookMask(unsigned char mask) { hookMask_ = mask; }

 private:
  friend class GameObject;
  friend class World;
  unsigned char hookMask_ = kAllHooks;
  // Set by Destroy: no more updates, though the component stays reachable until the frame ends.
  bool retired_ = false;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, kept here: asked for on every frame
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace engine
