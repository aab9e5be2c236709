/*
 * Keeps a list of class entries, found by linear search on type or name, and turns the registered
 * fields of component types into getters and setters that work on a Lua stack. Entry makes or
 * reuses the record that binding helpers fill, and both Find lookups return null for an unknown
 * class. BaseOf and ReflectedFields consult ComponentRegistry, so their answers depend on what is
 * registered there when they are called.
 */
#include "engine/script/LuaBindings.h"

#include "engine/core/ComponentRegistry.h"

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
  // Entries sit behind unique_ptr, so references already handed out stay valid when the vector
  // grows.
  classes_.push_back(std::make_unique<LuaClassBinding>(std::move(name), type));
  return *classes_.back();
}

std::optional<std::type_index> LuaBindings::BaseOf(const LuaClassBinding& binding) const {
  if (binding.base) return binding.base;
  if (const ComponentType* type = ComponentRegistry::Instance().Find(binding.type)) return type->base();
  return std::nullopt;
}

std::map<std::string, LuaFieldBinding, std::less<>> LuaBindings::ReflectedFields(std::type_index type) {
  std::map<std::string, LuaFieldBinding, std::less<>> out;
  const ComponentType* reflected = ComponentRegistry::Instance().Find(type);
  if (!reflected) return out;
  for (const ComponentField& field : reflected->fields()) {
    LuaFieldBinding& b = out[field.name];
    if (field.object) {
      // The field is captured by copy, so the closure does not depend on the loop's reference.
      b.get = [field](Object& o, LuaStack& s) {
        s.PushObject(field.object(dynamic_cast<const Component&>(o)), typeid(Object));
      };
      continue;
    }
    b.get = [field](Object& o, LuaStack& s) { s.PushJson(field.write(dynamic_cast<const Component&>(o))); };
    if (field.isReference) continue;  // lists of references stay read-only
    b.set = [field](Object& o, LuaStack& s, int i) {
      ReadContext ctx;  // no paths to resolve and no assets to load from a script's value
      try {
        field.read(dynamic_cast<Component&>(o), s.ToJson(i), ctx);
      } catch (const FieldError& e) {
        throw LuaTypeError(i, e.what());
      }
    };
  }
  return out;
}

}  // namespace engine
