#pragma once
// A value of any kind a script hands back, and the outcome of running script code.
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/script/LuaRef.h"

namespace engine {

class LuaValue {
 public:
  LuaValue() = default;
  LuaValue(std::nullptr_t) {}
  LuaValue(bool b) : v_(b) {}
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
  LuaValue(I i) : v_(static_cast<long long>(i)) {}
  LuaValue(double d) : v_(d) {}
  LuaValue(float f) : v_(static_cast<double>(f)) {}
  LuaValue(std::string s) : v_(std::move(s)) {}
  LuaValue(const char* s) : v_(std::string(s)) {}
  LuaValue(LuaTable t) : v_(std::move(t)) {}
  LuaValue(LuaFunction f) : v_(std::move(f)) {}
  LuaValue(Object* o) : v_(ObjectRef<Object>(o)) {}

  LuaType type() const;
  bool isNil() const { return type() == LuaType::Nil; }

  // The value as T, or null when it holds another kind. Integers and floats are distinct kinds
  // here, as in Lua 5.4: AsNumber() reads either.
  const bool* AsBoolean() const { return std::get_if<bool>(&v_); }
  const long long* AsInteger() const { return std::get_if<long long>(&v_); }
  std::optional<double> AsNumber() const;
  const std::string* AsString() const { return std::get_if<std::string>(&v_); }
  const LuaTable* AsTable() const { return std::get_if<LuaTable>(&v_); }
  const LuaFunction* AsFunction() const { return std::get_if<LuaFunction>(&v_); }
  // Null for anything else, and for an object that has been destroyed.
  Object* AsObject() const;

 private:
  friend class LuaStack;
  std::variant<std::monostate, bool, long long, double, std::string, LuaTable, LuaFunction, ObjectRef<Object>> v_;
};

// The outcome of running a chunk or calling a function for all its results.
struct LuaResults {
  bool ok = false;
  std::vector<LuaValue> values;
  // Lua's message ("chunk:line: ...") with a traceback; empty on success.
  std::string error;
  // The call ran past its bounds and was stopped; no pcall inside the script could hold it.
  bool stopped = false;
  explicit operator bool() const { return ok; }
};

}  // namespace engine
