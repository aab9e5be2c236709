/*
 * Reads a LuaValue by the alternative its variant holds, counting an invalid handle or a dead
 * object as nil.
 */
#include "engine/script/LuaValue.h"

namespace engine {

LuaType LuaValue::type() const {
  // The cases are positions in the variant's type list, so a change to its order must be made here
  // too; 0, the empty state, takes the default.
  switch (v_.index()) {
    case 1:
      return LuaType::Boolean;
    case 2:
    case 3:
      return LuaType::Number;
    case 4:
      return LuaType::String;
    case 5:
      return std::get<LuaTable>(v_).valid() ? LuaType::Table : LuaType::Nil;
    case 6:
      return std::get<LuaFunction>(v_).valid() ? LuaType::Function : LuaType::Nil;
    case 7:
      return std::get<ObjectRef<Object>>(v_) ? LuaType::Object : LuaType::Nil;
    default:
      return LuaType::Nil;
  }
}

std::optional<double> LuaValue::AsNumber() const {
  // Integers beyond 2^53 may be rounded.
  if (auto* i = std::get_if<long long>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

Object* LuaValue::AsObject() const {
  auto* o = std::get_if<ObjectRef<Object>>(&v_);
  return o ? o->get() : nullptr;
}

}  // namespace engine
