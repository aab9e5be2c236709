#pragma once
// Base of everything that lives in a scene and can be destroyed: game objects and components.
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Template;
struct Vector3;
struct Quaternion;

// Shared with every ObjectRef to an object; flips to dead when the object is really destroyed.
struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  int GetInstanceID() const { return id_; }

  // Destroys the object at the end of the frame, or `delay` seconds of game time from now.
  static void Destroy(Object* obj, float delay = 0.0f);
  // Destroys the object right away, hooks included. For tests and teardown, not game code.
  static void DestroyImmediate(Object* obj);
  // Moves a root object (and its children) out of the scene so that scene loads keep it.
  static void DontDestroyOnLoad(GameObject* obj);

  // Deep copies: the template's objects, or a live object with its children and the
  // serialised fields of its components (references inside the copy point into the copy).
  static GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
  static GameObject* Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);

  // True between Destroy() and the end of the frame when it takes effect.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  friend class World;
  std::string name_;
  bool destroyPending_ = false;

 private:
  int id_;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
