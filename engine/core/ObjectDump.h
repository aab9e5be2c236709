#pragma once
#include "engine/json/Json.h"

namespace engine {

class GameObject;

// Every field of every component of an object tree, as JSON in the shape scenes use.
Json DumpObject(const GameObject* go);

}  // namespace engine
