/*
 * Maps each LuaType to a fixed lowercase word; the results are string literals, so no caller frees
 * them, and a number outside the enumeration gives "?".
 */
#include "engine/script/LuaType.h"

namespace engine {

const char* LuaTypeName(LuaType type) {
  switch (type) {
    case LuaType::Nil:
      return "nil";
    case LuaType::Boolean:
      return "boolean";
    case LuaType::Number:
      return "number";
    case LuaType::String:
      return "string";
    case LuaType::Table:
      return "table";
    case LuaType::Function:
      return "function";
    case LuaType::Object:
      return "object";
    case LuaType::Other:
      return "other";
  }
  return "?";
}

}  // namespace engine
