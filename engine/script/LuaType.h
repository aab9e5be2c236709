#pragma once
// The kinds of value a script hands over, and the error for a value of the wrong kind.
#include <stdexcept>
#include <string>

namespace engine {

// "Object" is a native engine object passed to the script; "Other" is anything the game never
// reads (threads, foreign userdata).
enum class LuaType { Nil, Boolean, Number, String, Table, Function, Object, Other };
const char* LuaTypeName(LuaType type);

// A value of the wrong kind met while reading an argument, a result or a field. `index` is the
// stack position (the argument number for native functions called from Lua).
class LuaTypeError : public std::runtime_error {
 public:
  LuaTypeError(int index, const std::string& message) : std::runtime_error(message), index_(index) {}
  int index() const { return index_; }

 private:
  int index_;
};

}  // namespace engine
