#pragma once
// The Lua stack as native code reads and writes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/script/LuaType.h"

namespace engine {

namespace detail {
struct LuaCore;
}  // namespace detail

class LuaRef;
class LuaTable;
class LuaFunction;
class LuaValue;

// The Lua stack as native code sees it while it converts arguments and results. Reads of the
// wrong kind throw LuaTypeError (turned into a Lua error or a log line by the caller).
class LuaStack {
 public:
  explicit LuaStack(void* state) : state_(state) {}

  int Top() const;
  LuaType TypeAt(int index) const;

  bool ToBoolean(int index) const;       // a boolean, or nil read as false
  long long ToInteger(int index) const;  // a number with an integer value
  double ToNumber(int index) const;
  std::string ToString(int index) const;  // strings only: numbers are not turned into text
  Object* ToObject(int index) const;      // nil and destroyed objects give null
  // The object a method is called on: nil and destroyed objects are errors.
  Object* ToSelf(int index) const;
  LuaTable ToTable(int index) const;        // nil gives an empty handle
  LuaFunction ToFunction(int index) const;  // nil gives an empty handle
  LuaValue ToValue(int index) const;
  // Plain data as JSON: numbers (integers kept), strings, booleans, nil as null, and tables as
  // lists (keys 1..n) or objects (string keys). Objects, functions and tables nested too
  // deeply (or in themselves) are errors.
  Json ToJson(int index) const;

  [[noreturn]] void TypeMismatch(int index, const char* expected) const;
  [[noreturn]] void ObjectMismatch(int index, std::type_index expected) const;

  void PushNil();
  void PushBoolean(bool b);
  void PushInteger(long long i);
  void PushNumber(double d);
  void PushString(std::string_view s);
  // As the bound class of its dynamic type, else of `staticType`; null pushes nil.
  void PushObject(Object* obj, std::type_index staticType);
  // A native function that scripts can call; `name` appears in its error messages.
  void PushNative(std::function<int(LuaStack&)> fn, std::string name);
  void PushRef(const LuaRef& ref);
  void PushValue(const LuaValue& value);
  // JSON as Lua values: null as nil, lists as tables from 1, objects as tables by key.
  void PushJson(const Json& value);
  // A new, empty table with room for `arraySize` items, filled by SetItem. Throws
  // LuaTypeError when the stack has no room left (a value nested too deeply).
  void PushNewTable(int arraySize = 0);
  // Pops the value on top into item `index` of the table just below it (no metamethods).
  void SetItem(long long index);

 private:
  // A registry reference to the value at `index` if it has Lua type `type`; none for nil.
  std::pair<std::shared_ptr<detail::LuaCore>, int> RefAt(int index, int type, const char* expected) const;
  void* state_;
};

// LuaConvert<T>: static void Push(LuaStack&, const T&); static T Get(const LuaStack&, int index).
// Its specialisations are in LuaConvert.h.
template <typename T, typename Enable = void>
struct LuaConvert;

}  // namespace engine
