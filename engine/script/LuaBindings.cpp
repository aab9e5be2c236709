#include "engine/script/LuaBindings.h"

namespace engine {

LuaBindings& LuaBindings::Instance() {
  static LuaBindings bindings;
  return bindings;
}

const LuaClassBinding* LuaBindings::Find(std::type_index type) const {
  for (auto& c : classes_)
    if (c->type == type) return c.get();
  return nullptr;
}

const LuaClassBinding* LuaBindings::Find(std::string_view name) const {
  for (auto& c : classes_)
    if (c->name == name) return c.get();
  return nullptr;
}

LuaClassBinding& LuaBindings::Entry(std::string name, std::type_index type) {
  for (auto& c : classes_)
    if (c->name == name && c->type == type) return *c;
  classes_.push_back(std::make_unique<LuaClassBinding>(std::move(name), type));
  return *classes_.back();
}

}  // namespace engine
