/*
 * Gives objects their ids and life records, and passes destruction on to the World.
 */
#include "engine/core/Object.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : id_(g_nextInstanceId++), life_(std::make_shared<ObjectLife>()) {}

void Object::SetName(std::string name) {
  name_ = std::move(name);
  World::NoteFindable();
}

// An ObjectRef shares the record, which outlives the object, so it can see the death without
// touching freed memory.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delay) {
  if (obj) Application::Current().world().Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj) Application::Current().world().DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) { Application::Current().world().DontDestroyOnLoad(obj); }

}  // namespace engine
